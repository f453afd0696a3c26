#ifndef QUILLBAX_LINUX_PROGRAM_PREFIX_REPORT_H_
#define QUILLBAX_LINUX_PROGRAM_PREFIX_REPORT_H_

#include <string>
#include <vector>

#include "launchers/prefix_decision.h"
#include "linux_program/prefix_state.h"

namespace quillbax {

// Why there is no prefix to patch, and what to do, in a few lines for the person at the
// terminal; `command` starts the program as it was started (CommandAsStarted).
std::string NoPrefixReason(const launchers::NoPrefix& none, const std::string& command);
// The same for a player at the desktop, who types no command: what was found, then what to do
// there: start the program again and pick the prefix's folder where the folder chooser was
// offered (`chooser_offered`), else install a tool that offers it, or start it in a terminal.
std::string NoPrefixDesktopReason(const launchers::NoPrefix& none, bool chooser_offered);

// Says on standard error which prefix the search found the game in: a copy, or (`copy` false)
// only a copy left behind, which is never announced as the game found.
void ReportFoundPrefix(const launchers::FoundPrefix& prefix, bool copy);

// Names on standard error each prefix passed over, and why, from what `judged`, the judge of
// the decision, found there.
void ReportLeftBehind(const std::vector<launchers::LeftBehind>& left_behind,
                      const PrefixJudge& judged);

// Lists `several` on standard error, each with its launcher and the command that picks it
// (`command`, then --prefix and the folder); the exit status.
int ReportSeveralPrefixes(const std::vector<launchers::FoundPrefix>& several,
                          const std::string& command);

// --list: on standard output, every place the search looks in, each prefix found, whether it
// holds the game's registration, the file Wine would run there and what state that file is
// in, and which a run would take; and the prefix $WINEPREFIX names, where it does. Writes
// nothing anywhere else; the exit status.
int ListPrefixes(const launchers::PrefixSources& sources);

}  // namespace quillbax

#endif  // QUILLBAX_LINUX_PROGRAM_PREFIX_REPORT_H_
