#ifndef QUILLBAX_LINUX_PROGRAM_PATCH_SESSION_H_
#define QUILLBAX_LINUX_PROGRAM_PATCH_SESSION_H_

#include <string>

#include "launchers/prefix_decision.h"

namespace quillbax {

// Patches the game in the prefix `sources` lead to and says how it went; returns the exit
// status. One prefix: patched. Several copies of the game: started from the desktop, the
// player picks one; from a terminal, they are listed. None: the desktop asks for a folder, the
// terminal says where it looked. Prefixes passed over are named on standard error. Started
// from the desktop (and `interactive`), what is said goes to desktop dialogs, else to the
// terminal's streams; only an `interactive` run waits for the person at the terminal. The
// commands it suggests start with `command` (CommandAsStarted).
int PatchTheGame(const launchers::PrefixSources& sources, bool interactive,
                 const std::string& command);

}  // namespace quillbax

#endif  // QUILLBAX_LINUX_PROGRAM_PATCH_SESSION_H_
