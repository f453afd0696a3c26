#include "wine_prefix/prefix_folder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/prefix_marker-posix.h"

namespace quillbax::wine {
namespace {

// `path` as the kernel reads its text: without empty and "." components; nothing where it
// holds a "..", which the kernel takes after the links before it, not as text.
std::optional<std::string> PlainForm(const std::string& path) {
  std::string plain;
  for (std::size_t start = 0; start < path.size();) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view part = std::string_view(path).substr(start, end - start);
    if (part == "..") return std::nullopt;
    if (!part.empty() && part != ".") {
      plain.push_back('/');
      plain.append(part);
    }
    start = end + 1;
  }
  // By push_back: GCC 12 at -O3 takes `= "/"` for an overlapping copy (a false -Wrestrict).
  if (plain.empty()) plain.push_back('/');
  return plain;
}

// Whether `folder` holds a system.reg. One that cannot be looked at (no permission) is there:
// reading it says why.
bool HoldsSystemReg(const std::string& folder) {
  return LookForSystemReg(folder) != SystemReg::kAbsent;
}

}  // namespace

PrefixLookup FindPrefixFolder(const std::string& path) {
  const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr),
                                                         &std::free);
  if (!real) return NothingThere{errno};
  const std::string resolved = real.get();
  struct stat info;
  if (::stat(resolved.c_str(), &info) != 0) return NothingThere{errno};
  // Resolved, it has no link, no "." or "..", and no separator at its end: each folder above
  // it is found by its text.
  std::string folder = resolved;
  if (!S_ISDIR(info.st_mode)) folder.erase(folder.rfind('/'));
  if (folder.empty()) folder.push_back('/');
  while (!HoldsSystemReg(folder)) {
    if (folder == "/") return NotAPrefix{resolved};
    const std::size_t slash = folder.rfind('/');
    folder.erase(slash == 0 ? 1 : slash);
  }
  const bool inside = folder != resolved;
  const std::optional<std::string> named = PlainForm(path);
  return PrefixFolder{!inside && named ? *named : folder, resolved, inside};
}

}  // namespace quillbax::wine
