#include "launchers/folder_walk.h"

#include <sys/stat.h>

#include <cctype>
#include <climits>

#include "platform/file_reading-posix.h"
#include "platform/prefix_marker-posix.h"

namespace quillbax::launchers {
namespace {

// Most bytes of settings files one search reads, all files together: far above what all the
// launchers of a home write, and a bound however many files a folder of them holds.
constexpr std::size_t kMaxSettingsRead = 64 << 20;

}  // namespace

std::optional<std::string> FolderWalk::Folder(std::string_view named) const {
  std::string folder;
  if (named == "~" || named.starts_with("~/")) {
    folder = folders_.home + std::string(named.substr(1));
  } else if (named.starts_with("/")) {
    folder = named;
  } else {
    return std::nullopt;
  }
  if (folder.size() >= PATH_MAX) return std::nullopt;
  return folder;
}

std::optional<std::string> FolderWalk::FolderWithVariables(std::string_view named) const {
  std::string expanded;
  for (std::size_t i = 0; i < named.size();) {
    if (expanded.size() >= PATH_MAX) return std::nullopt;
    if (named[i] != '$') {
      expanded += named[i++];
      continue;
    }
    const bool braced = i + 1 < named.size() && named[i + 1] == '{';
    std::size_t start = i + (braced ? 2 : 1), end = start;
    while (end < named.size() &&
           (std::isalnum(static_cast<unsigned char>(named[end])) || named[end] == '_')) {
      ++end;
    }
    const bool closed = !braced || (end < named.size() && named[end] == '}');
    const std::string name(named.substr(start, end - start));
    const std::optional<std::string> value =
        !name.empty() && closed && folders_.variable ? folders_.variable(name) : std::nullopt;
    const std::size_t after = end + (braced && closed ? 1 : 0);
    if (value) {
      expanded += *value;
    } else {
      expanded += named.substr(i, after - i);
    }
    i = after;
  }
  return Folder(expanded);
}

void FolderWalk::ReadSettings(const std::string& base, std::string_view pattern,
                              SettingsReader read) {
  for (const std::string& file : Expand(base, pattern)) {
    if (settings_read_ >= kMaxSettingsRead) return;
    if (const std::optional<std::string> text = ReadWholeFile(file)) {
      settings_read_ += text->size();
      read(*text, *this);
    }
  }
}

std::vector<std::string> FolderWalk::Expand(const std::string& base, std::string_view pattern) {
  const std::string shown = pattern.empty() ? base : base + "/" + std::string(pattern);
  NoteLookedIn(shown);
  const std::size_t star = pattern.find('*');
  if (star == std::string_view::npos) return {shown};
  const std::string parent = base + "/" + std::string(pattern.substr(0, star));
  const std::string_view below = pattern.substr(star + 1);
  std::vector<std::string> paths;
  for (const std::string& name : FolderEntries(parent)) {
    if (below.empty() || below.starts_with("/")) {
      paths.push_back(parent + name + std::string(below));
    } else if (name.size() > below.size() && name.ends_with(below)) {
      paths.push_back(parent + name);
    }
  }
  return paths;
}

void FolderWalk::AddPrefix(const std::string& folder) {
  // Only a system.reg that is surely there: a folder the search comes upon that cannot be
  // looked into is no sign of a prefix, as a folder a person names is.
  if (LookForSystemReg(folder) != SystemReg::kRegularFile) return;
  struct stat info;
  if (::stat(folder.c_str(), &info) != 0) return;
  if (!seen_.insert(Identity(info)).second) return;
  prefixes_.push_back({std::string(launcher_), folder});
}

}  // namespace quillbax::launchers
