#ifndef QUILLBAX_LAUNCHERS_STEAM_LIBRARIES_H_
#define QUILLBAX_LAUNCHERS_STEAM_LIBRARIES_H_

#include <string>
#include <string_view>

#include "launchers/folder_walk.h"

namespace quillbax::launchers {

// Where Steam keeps the prefixes of the games in one library, in either spelling it has used.
constexpr std::string_view kSteamCompatData[] = {"steamapps/compatdata/*/pfx",
                                                 "SteamApps/compatdata/*/pfx"};

// A Steam library at `folder`: the prefixes of its games, and, for the libraries Steam
// was installed in (`main`), the other libraries its lists name. Each library is walked once.
void AddSteamLibrary(const std::string& folder, bool main, FolderWalk& walk);

}  // namespace quillbax::launchers

#endif  // QUILLBAX_LAUNCHERS_STEAM_LIBRARIES_H_
