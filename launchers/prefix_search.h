#ifndef QUILLBAX_LAUNCHERS_PREFIX_SEARCH_H_
#define QUILLBAX_LAUNCHERS_PREFIX_SEARCH_H_

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/user_folders-posix.h"

namespace quillbax::launchers {

// A Wine prefix a launcher made (a folder that holds a system.reg).
struct FoundPrefix {
  std::string launcher;  // "Lutris", "Steam", ...; "Wine" for ~/.wine
  std::string folder;    // as it was reached, links not resolved
};

// One place looked in: a folder ("*" standing for each folder there) or a settings file.
struct PlaceLookedIn {
  std::string launcher;
  std::string place;
};

struct PrefixSearch {
  std::vector<FoundPrefix> prefixes;     // in the order of the places, each folder once
  std::vector<PlaceLookedIn> looked_in;  // every place, in the order looked in
};

// Looks for Wine prefixes where the launchers players use put them: their own folders, and
// the folders their settings files name (read by YAML, JSON and KeyValues parsers, each file
// bounded in size and depth; one that cannot be read is passed over). Only folders that hold a
// system.reg count, each once however many ways lead to it (by device and inode). No folder is
// searched deeper than its launcher lays prefixes out, so no link loop is followed; folders
// that cannot be read and links that lead nowhere are passed over.
PrefixSearch FindLauncherPrefixes(const UserFolders& folders);

// The places FindLauncherPrefixes looks in, launcher by launcher, as a person writes them:
// on one line ("Wine: ~/.wine; Lutris: ~/Games/*, ...") or as an indented list, one launcher
// and then each of its places a line. Steam's libraries include those its
// libraryfolders.vdf files name.
enum class PlacesLayout { kOneLine, kList };
std::string PlacesLookedIn(PlacesLayout layout);

}  // namespace quillbax::launchers

#endif  // QUILLBAX_LAUNCHERS_PREFIX_SEARCH_H_
