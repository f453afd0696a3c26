#include "platform/prefix_marker-posix.h"

#include <sys/stat.h>

#include <cerrno>

namespace quillbax {

SystemReg LookForSystemReg(const std::string& folder) {
  struct stat info;
  const std::string hive = (folder == "/" ? "" : folder) + "/system.reg";
  if (::stat(hive.c_str(), &info) != 0) {
    return errno == ENOENT || errno == ENOTDIR ? SystemReg::kAbsent : SystemReg::kUncertain;
  }
  if (S_ISREG(info.st_mode)) return SystemReg::kRegularFile;
  return S_ISDIR(info.st_mode) ? SystemReg::kAbsent : SystemReg::kUncertain;
}

}  // namespace quillbax
