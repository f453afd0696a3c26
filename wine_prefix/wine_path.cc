#include "wine_prefix/wine_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "wine_prefix/utf8.h"

namespace quillbax::wine {
namespace {

// Case folding for the letters a game's folder names use: ASCII, Latin-1 and Cyrillic.
char32_t Fold(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  if (c >= 0x410 && c <= 0x42F) return c + 32;
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  const std::optional<std::u32string> x = Utf8ToCodePoints(a), y = Utf8ToCodePoints(b);
  if (!x || !y || x->size() != y->size()) return false;
  for (std::size_t i = 0; i < x->size(); ++i) {
    if (Fold((*x)[i]) != Fold((*y)[i])) return false;
  }
  return true;
}

bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// The entry of `folder` that `name` names without regard to case; the first in byte order, so
// that the choice does not depend on the order the file system lists them in.
std::optional<std::string> FindIgnoringCase(const std::string& folder, std::string_view name) {
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
  if (!dir) return std::nullopt;
  std::vector<std::string> matches;
  while (const dirent* entry = readdir(dir.get())) {
    if (SameNameIgnoringCase(entry->d_name, name)) matches.emplace_back(entry->d_name);
  }
  if (matches.empty()) return std::nullopt;
  return *std::min_element(matches.begin(), matches.end());
}

// `name` is UTF-8: the characters that matter are all ASCII, and no byte of a longer character
// is below 0x80.
bool ValidWindowsName(std::string_view name) {
  return std::none_of(name.begin(), name.end(), [](char c) {
    return (c >= 0 && c < 0x20) || c == '<' || c == '>' || c == ':' || c == '"' || c == '|' ||
           c == '?' || c == '*';
  });
}

}  // namespace

std::optional<std::string> ResolveWinePath(const std::string& prefix, std::u16string_view path) {
  if (prefix.empty()) return std::nullopt;
  // "\\?\C:\..." is the same file as "C:\...".
  if (path.substr(0, 4) == u"\\\\?\\") path.remove_prefix(4);
  if (path.size() < 3 || path[1] != u':' || (path[2] != u'\\' && path[2] != u'/')) {
    return std::nullopt;  // relative, drive-relative ("C:game.exe") or UNC
  }
  const char16_t letter = path[0] | 0x20;
  if (letter < u'a' || letter > u'z') return std::nullopt;
  const std::string drive = prefix + "/dosdevices/" + static_cast<char>(letter) + ":";
  if (!Exists(drive)) return std::nullopt;

  // Valid UTF-16 once, as the host names it, and split there.
  const std::optional<std::string> utf8 = Utf16ToUtf8(path.substr(3));
  if (!utf8) return std::nullopt;
  std::vector<std::string_view> components;
  const std::string_view rest = *utf8;
  for (std::size_t start = 0; start <= rest.size();) {
    std::size_t end = rest.find_first_of("\\/", start);
    if (end == std::string_view::npos) end = rest.size();
    const std::string_view name = rest.substr(start, end - start);
    if (name == "..") {
      if (!components.empty()) components.pop_back();
    } else if (!name.empty() && name != ".") {
      if (!ValidWindowsName(name)) return std::nullopt;
      components.push_back(name);
    }
    start = end + 1;
  }

  std::string host = drive;
  bool matching = true;  // once a component is missing, nothing below it can exist
  for (const std::string_view name : components) {
    if (matching && !Exists(host + "/" + std::string(name))) {
      if (const std::optional<std::string> found = FindIgnoringCase(host, name)) {
        host += "/" + *found;
        continue;
      }
      matching = false;
    }
    host += "/";
    host += name;
  }
  return host;
}

}  // namespace quillbax::wine
