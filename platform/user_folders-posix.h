#ifndef QUILLBAX_PLATFORM_USER_FOLDERS_POSIX_H_
#define QUILLBAX_PLATFORM_USER_FOLDERS_POSIX_H_

#include <string>

#include "launchers/prefix_decision.h"

namespace quillbax {

// Where the prefix comes from for this process: `named` (--prefix), $WINEPREFIX where it is set
// and not empty, and the user's folders for the search: $HOME, else the user database's home
// folder; $XDG_DATA_HOME and $XDG_CONFIG_HOME where they are absolute paths (others are
// invalid, and ignored as the XDG rules say), else their defaults below the home folder.
launchers::PrefixSources PrefixSourcesOfThisProcess(std::string named);

}  // namespace quillbax

#endif  // QUILLBAX_PLATFORM_USER_FOLDERS_POSIX_H_
