#ifndef QUILLBAX_LINUX_PROGRAM_FAILURE_REASON_H_
#define QUILLBAX_LINUX_PROGRAM_FAILURE_REASON_H_

#include <optional>
#include <string>

#include "linux_program/prefix_state.h"
#include "wine_prefix/prefix_file.h"
#include "wine_prefix/prefix_registry.h"

namespace quillbax {

// What `registry` found wrong with its prefix's hive, in words for the person at the terminal,
// naming the hive; empty when nothing was.
std::string HiveProblem(const WinePrefixRegistry& registry);
// `fault`, found in the hive at `hive`, in words as above; empty for nothing.
std::string HiveProblem(const std::string& hive,
                        const std::optional<WinePrefixRegistry::Fault>& fault);

// Why the last step on `file` failed, in words for the person at the terminal, naming the file
// (or, for a game path that leads nowhere, the path and the prefix) and giving the system's
// own error text; empty when none did.
std::string FileProblem(const WineTargetFile& file);
// `fault`, met on the file at `path`, in words as above; empty for nothing, and for a
// kUnresolved fault, which is a game path's, not a file's (FileProblem(file) words it).
std::string FileProblem(const std::string& path, const std::optional<WineTargetFile::Fault>& fault);

// Why a run that used `registry` and `file` ended in an error, in one line for the person at
// the terminal: the first step that failed, with the prefix or file it failed on and the
// system's own error text, control characters shown escaped (see Shown). The run stops at its
// first failure, so that step is the cause.
std::string FailureReason(const WinePrefixRegistry& registry, const WineTargetFile& file);

// Why a prefix in `state` was left behind (Verdict: kFileMissing or kUnsupported), in one line
// as FailureReason gives it for the look that found `state`; empty for a state that is not
// worded so (no registration, a game file that is the release's).
std::string LeftBehindReason(const PrefixState& state);

}  // namespace quillbax

#endif  // QUILLBAX_LINUX_PROGRAM_FAILURE_REASON_H_
