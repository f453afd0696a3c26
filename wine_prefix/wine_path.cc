#include "wine_prefix/wine_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "text/utf8.h"
#include "wine_prefix/wine_case.h"

namespace quillbax::wine {
namespace {

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

bool StartsWith(std::u16string_view text, std::u16string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// Characters Wine refuses in a name (its status "object name invalid"), and ':', which on a
// drive path only names a stream; such a path is never opened.
bool ValidWindowsName(std::u16string_view name) {
  return std::none_of(name.begin(), name.end(), [](char16_t c) {
    return c < 0x20 || c == u'<' || c == u'>' || c == u':' || c == u'"' || c == u'|' || c == u'?' ||
           c == u'*';
  });
}

// The path after its drive ("C:"), split into names the way Wine's path functions split it;
// nothing where Wine opens no file for it.
//
// A Win32 path ("C:\...", or the "\\.\C:\..." device form) is normalised first, as
// RtlDosPathNameToNtPathName does: "/" is a separator too, empty names and "." go, ".." takes
// the name before it away, a name followed by a separator loses one trailing dot, and the last
// name loses all its trailing dots and spaces; a path that then ends in a separator names a
// folder. An NT path ("\\?\C:\..." or "\??\C:\...") is taken as it is: only "\" separates,
// and Wine opens nothing for an empty name, ".", ".." or a "/" in a name.
std::optional<std::vector<std::u16string_view>> SplitNames(std::u16string_view rest,
                                                           bool normalise) {
  std::vector<std::u16string_view> names;
  std::size_t start = 1;  // past the separator after the drive
  while (start <= rest.size()) {
    std::size_t end = start;
    while (end < rest.size() && !(rest[end] == u'\\' || (normalise && rest[end] == u'/'))) ++end;
    std::u16string_view name = rest.substr(start, end - start);
    const bool last = end >= rest.size();
    start = end + 1;
    if (!normalise) {
      if (name.empty() || name == u"." || name == u".." ||
          name.find(u'/') != std::u16string_view::npos) {
        return std::nullopt;
      }
      names.push_back(name);
    } else if (name == u"..") {
      if (!names.empty()) names.pop_back();
    } else if (name == u".") {
      continue;
    } else if (last) {
      while (!name.empty() && (name.back() == u'.' || name.back() == u' ')) name.remove_suffix(1);
      if (name.empty()) return std::nullopt;  // ends in a separator: a folder
      names.push_back(name);
    } else if (!name.empty()) {
      if (name.back() == u'.') name.remove_suffix(1);
      if (name == u"." || name == u"..") return std::nullopt;  // was "..." or "..": see above
      names.push_back(name);
    }
  }
  return names;
}

bool SameIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i] && WineUpper(a[i]) != WineUpper(b[i])) return false;
  }
  return true;
}

// Whether `name` fits DOS's 8.3 form, by Wine's own simplified test.
bool IsLegal8Dot3(std::u16string_view name) {
  if (name.size() > 12) return false;
  if (!name.empty() && name[0] == u'.') return name == u"." || name == u"..";
  constexpr std::u16string_view kInvalid = u"*?<>|\"+=,;[] \u00E5:/\\";
  std::size_t dot = std::u16string_view::npos;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] > 0x7F || kInvalid.find(name[i]) != std::u16string_view::npos) return false;
    if (name[i] == u'.') {
      if (dot != std::u16string_view::npos) return false;
      dot = i;
    }
  }
  if (dot == std::u16string_view::npos) return name.size() <= 8;
  return dot <= 8 && name.size() - dot > 1 && name.size() - dot < 5;
}

bool IsInvalidDosChar(char16_t c) {
  constexpr std::u16string_view kInvalid = u"*?<>|\"+=,;[] \u00E5~.";
  return c > 0x7F || kInvalid.find(c) != std::u16string_view::npos;
}

// The 8.3 name Wine makes up for a long name: four characters of it, "~", three characters of
// a hash of the whole name, and three of its extension ("QUIL~A1B.EXE").
std::u16string HashedShortName(std::u16string_view name) {
  constexpr char kHashChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
  std::uint32_t hash = 0xBEEF;
  for (std::size_t i = 0; i + 1 < name.size(); ++i) {
    hash = ((hash << 3) ^ (hash >> 5) ^ WineLower(name[i]) ^
            (static_cast<std::uint32_t>(WineLower(name[i + 1])) << 8)) &
           0xFFFF;
  }
  hash = ((hash << 3) ^ (hash >> 5) ^ WineLower(name.back())) & 0xFFFF;

  std::size_t ext = std::u16string_view::npos;
  for (std::size_t i = 1; i + 1 < name.size(); ++i) {
    if (name[i] == u'.') ext = i;
  }
  std::u16string out;
  for (std::size_t i = 0; i < name.size() && i != ext && out.size() < 4; ++i) {
    out += IsInvalidDosChar(name[i]) ? u'_' : name[i];
  }
  out.append(5 - out.size(), u'~');
  out += static_cast<char16_t>(kHashChars[(hash >> 10) & 0x1F]);
  out += static_cast<char16_t>(kHashChars[(hash >> 5) & 0x1F]);
  out += static_cast<char16_t>(kHashChars[hash & 0x1F]);
  if (ext != std::u16string_view::npos) {
    out += u'.';
    for (std::size_t i = ext + 1; i < name.size() && i < ext + 4; ++i) {
      out += IsInvalidDosChar(name[i]) ? u'_' : name[i];
    }
  }
  return out;
}

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

enum class Found { kOne, kNone, kSeveral };

// The entry of `folder` that Wine takes for `name` when no entry has that name exactly: one
// whose name is `name` in Wine's case folding, or, for a name in 8.3 form, one whose made-up
// short name it is. Wine takes the first such entry the folder lists; as that order is the
// file system's, several are told apart by nothing Wine shows, so they count as none.
Found FindIgnoringCase(const std::string& folder, std::u16string_view name, std::string& entry) {
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
  if (!dir) return Found::kNone;
  const bool short_form = IsLegal8Dot3(name);
  int matches = 0;
  while (const dirent* item = readdir(dir.get())) {
    const std::optional<std::u16string> long_name = Utf8ToUtf16(item->d_name);
    if (!long_name) continue;  // Wine reads such a name as other characters: never these
    if (SameIgnoringCase(*long_name, name) ||
        (short_form && !IsLegal8Dot3(*long_name) &&
         SameIgnoringCase(HashedShortName(*long_name), name))) {
      entry = item->d_name;
      ++matches;
    }
  }
  return matches == 0 ? Found::kNone : matches == 1 ? Found::kOne : Found::kSeveral;
}

}  // namespace

std::u16string WineShortName(std::u16string_view name) {
  if (name.empty() || IsLegal8Dot3(name)) return std::u16string(name);
  return HashedShortName(name);
}

std::optional<std::string> ResolveWinePath(const std::string& prefix, std::u16string_view path,
                                           PathRefusal* why) {
  const auto refuse = [why](PathRefusal reason) -> std::optional<std::string> {
    if (why) *why = reason;
    return std::nullopt;
  };
  if (prefix.empty()) return refuse(PathRefusal::kNoPrefix);
  bool normalise = true;
  if (StartsWith(path, u"\\\\?\\") || StartsWith(path, u"\\??\\")) {
    path.remove_prefix(4);
    normalise = false;
  } else if (StartsWith(path, u"\\\\.\\")) {
    path.remove_prefix(4);
  }
  if (path.size() < 3 || path[1] != u':' || !IsSeparator(path[2])) {
    return refuse(PathRefusal::kNoDrive);
  }
  const char16_t letter = path[0] | 0x20;
  if (letter < u'a' || letter > u'z') return refuse(PathRefusal::kNoDrive);
  const std::string drive = prefix + "/dosdevices/" + static_cast<char>(letter) + ":";
  if (!Exists(drive)) return refuse(PathRefusal::kMissingDrive);

  std::string host = drive;
  bool missing = false;  // once a name is missing, nothing below it can exist
  const std::optional<std::vector<std::u16string_view>> names =
      SplitNames(path.substr(2), normalise);
  if (!names) return refuse(PathRefusal::kNamesNoFile);
  for (const std::u16string_view name : *names) {
    if (!ValidWindowsName(name)) return refuse(PathRefusal::kInvalidCharacter);
    const std::optional<std::string> as_written = Utf16ToUtf8(name);
    if (!as_written) return refuse(PathRefusal::kNotUnicode);
    const std::string exact = host + "/" + *as_written;
    if (missing || Exists(exact)) {
      host = exact;
      continue;
    }
    std::string entry;
    switch (FindIgnoringCase(host, name, entry)) {
      case Found::kOne:
        host += "/" + entry;
        break;
      case Found::kNone:
        host = exact;
        missing = true;
        break;
      case Found::kSeveral:
        return refuse(PathRefusal::kAmbiguousCase);
    }
  }
  return host;
}

}  // namespace quillbax::wine
