#ifndef QUILLBAX_PLATFORM_PREFIX_MARKER_POSIX_H_
#define QUILLBAX_PLATFORM_PREFIX_MARKER_POSIX_H_

#include <string>

namespace quillbax {

// What a folder holds where a Wine prefix holds its system.reg, the file that makes the folder
// a prefix. One rule for everything that asks whether a folder is a prefix; each caller says
// what it makes of a system.reg it cannot be sure of.
enum class SystemReg {
  kAbsent,       // nothing there (ENOENT, ENOTDIR), or a folder
  kRegularFile,  // a regular file, links followed
  // There, but either not a regular file (a FIFO, a device, a socket) or it cannot be looked
  // at (no permission on the folder, a link loop): reading it says why.
  kUncertain,
};
SystemReg LookForSystemReg(const std::string& folder);

}  // namespace quillbax

#endif  // QUILLBAX_PLATFORM_PREFIX_MARKER_POSIX_H_
