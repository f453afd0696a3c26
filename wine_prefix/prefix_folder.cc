#include "wine_prefix/prefix_folder.h"

#include <sys/stat.h>

#include <cerrno>

namespace quillbax::wine {

PrefixLookup FindPrefixFolder(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return NothingThere{errno};
  std::string folder = path;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (!S_ISDIR(info.st_mode)) folder.erase(folder.rfind('/') + 1);
  while (true) {
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const std::string hive = (folder == "/" ? "" : folder) + "/system.reg";
    // A system.reg that cannot be looked at (no permission) is there: reading it says why.
    const bool there = ::stat(hive.c_str(), &info) == 0 ? !S_ISDIR(info.st_mode)
                                                        : errno != ENOENT && errno != ENOTDIR;
    if (there) return PrefixFolder{folder};
    const std::size_t slash = folder.rfind('/');
    if (folder == "/" || slash == std::string::npos) return NotAPrefix{};
    folder.erase(slash == 0 ? 1 : slash);
  }
}

}  // namespace quillbax::wine
