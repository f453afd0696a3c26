#ifndef QUILLBAX_PLATFORM_FAILURE_REASON_POSIX_H_
#define QUILLBAX_PLATFORM_FAILURE_REASON_POSIX_H_

#include <string>

#include "platform/registry-posix.h"
#include "platform/target_file-posix.h"

namespace quillbax {

// Why a run that used `registry` and `file` ended in an error, in one line for the person at
// the terminal: the first step that failed, with the prefix or file it failed on and the
// system's own error text, control characters shown escaped (see Shown). The run stops at its
// first failure, so that step is the cause.
std::string FailureReason(const WinePrefixRegistry& registry, const WineTargetFile& file);

}  // namespace quillbax

#endif  // QUILLBAX_PLATFORM_FAILURE_REASON_POSIX_H_
