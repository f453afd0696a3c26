#include "launchers/steam_libraries.h"

#include <sys/stat.h>

#include <optional>
#include <vector>

#include "launchers/key_values.h"
#include "platform/file_reading-posix.h"

namespace quillbax::launchers {
namespace {

// Steam's lists of its libraries: config/ holds the master copy, steamapps/ the one its
// games' tools read; either may list a library the other does not.
constexpr std::string_view kSteamLibraryLists[] = {
    "config/libraryfolders.vdf", "steamapps/libraryfolders.vdf", "SteamApps/libraryfolders.vdf"};

bool IsLibraryNumber(std::string_view key) {
  return !key.empty() && key.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

void AddSteamLibrary(const std::string& folder, bool main, FolderWalk& walk) {
  struct stat info;
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
      !walk.FirstTimeAsLibrary(info)) {
    if (main) walk.NoteLookedIn(folder + "/" + std::string(kSteamCompatData[0]));
    return;
  }
  for (const std::string_view compat : kSteamCompatData) walk.AddPrefixes(folder, compat);
  if (!main) return;
  for (const std::string_view list : kSteamLibraryLists) {
    const std::string path = folder + "/" + std::string(list);
    walk.NoteLookedIn(path);
    const std::optional<std::string> text = ReadWholeFile(path);
    if (!text) continue;
    const std::optional<std::vector<KeyValue>> document = ParseKeyValues(*text);
    if (!document || document->empty()) continue;
    // "libraryfolders" { "0" { "path" "/..." ... } ... }; before 2021 "1" "/..." instead.
    for (const KeyValue& entry : document->front().children) {
      const KeyValue* path_entry = entry.block ? entry.Find("path") : &entry;
      if (!path_entry || path_entry->block || !IsLibraryNumber(entry.key)) continue;
      if (const std::optional<std::string> library = walk.Folder(path_entry->value)) {
        AddSteamLibrary(*library, false, walk);
      }
    }
  }
}

}  // namespace quillbax::launchers
