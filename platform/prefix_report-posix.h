#ifndef QUILLBAX_PLATFORM_PREFIX_REPORT_POSIX_H_
#define QUILLBAX_PLATFORM_PREFIX_REPORT_POSIX_H_

#include <string>
#include <vector>

#include "launchers/prefix_decision.h"

namespace quillbax {

// Whether the game's registration is in the prefix's system.reg, read as the patch reads it.
bool HoldsTheGame(const std::string& prefix);

// Why there is no prefix to patch, in one line for the person at the terminal.
std::string NoPrefixReason(const launchers::NoPrefix& none);

// Says on standard error which prefix the search found the game in.
void ReportFoundPrefix(const launchers::FoundPrefix& prefix);

// Lists `several` on standard error, each with its launcher and the command that picks it;
// the exit status.
int ReportSeveralPrefixes(const std::vector<launchers::FoundPrefix>& several);

// --list: on standard output, every place the search looks in, each prefix found, whether it
// holds the game's registration, the file Wine would run there and what state that file is
// in; and the prefix $WINEPREFIX names, where it does. Writes nothing anywhere else; the exit
// status.
int ListPrefixes(const launchers::PrefixSources& sources);

}  // namespace quillbax

#endif  // QUILLBAX_PLATFORM_PREFIX_REPORT_POSIX_H_
