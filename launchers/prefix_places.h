#ifndef QUILLBAX_LAUNCHERS_PREFIX_PLACES_H_
#define QUILLBAX_LAUNCHERS_PREFIX_PLACES_H_

#include <span>
#include <string>
#include <string_view>

#include "launchers/folder_walk.h"
#include "platform/user_folders-posix.h"

namespace quillbax::launchers {

// Where a place's path starts.
enum class Root {
  kHome,        // ~
  kDataHome,    // $XDG_DATA_HOME, ~/.local/share by default
  kConfigHome,  // $XDG_CONFIG_HOME, ~/.config by default
};

enum class Holds {
  kPrefixes,       // Wine prefixes; one "*" in the path stands for each folder there
  kSteamLibrary,   // a Steam library: compatdata/*/pfx, and more libraries in its settings
  kSettingsFiles,  // settings files; a last name "*.yml" stands for each such file there
};

struct Place {
  std::string_view launcher;
  Root root;
  std::string_view path;
  Holds holds = Holds::kPrefixes;
  SettingsReader read = nullptr;  // for kSettingsFiles
};

// Where each launcher puts its Wine prefixes, and the settings files that name more, in the
// order they are looked in.
std::span<const Place> Places();

// The folder `root` stands for in `folders`.
std::string RootOf(Root root, const UserFolders& folders);

}  // namespace quillbax::launchers

#endif  // QUILLBAX_LAUNCHERS_PREFIX_PLACES_H_
