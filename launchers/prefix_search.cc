/*
 * Walks the table of places in order, sending each to the step that suits what it holds. A single
 * FolderWalk gathers the results of all of them, and Take hands them over at the end.
 */
#include "launchers/prefix_search.h"

#include <string>

#include "launchers/folder_walk.h"
#include "launchers/prefix_places.h"
#include "launchers/steam_libraries.h"

namespace quillbax::launchers {

PrefixSearch FindLauncherPrefixes(const UserFolders& folders) {
  FolderWalk walk(folders);
  for (const Place& place : Places()) {
    // Set before the place is looked in, since the calls below pass no launcher.
    walk.SetLauncher(place.launcher);
    const std::string root = RootOf(place.root, folders);
    switch (place.holds) {
      case Holds::kPrefixes:
        walk.AddPrefixes(root, place.path);
        break;
      case Holds::kSteamLibrary:
        AddSteamLibrary(root + "/" + std::string(place.path), true, walk);
        break;
      case Holds::kSettingsFiles:
        walk.ReadSettings(root, place.path, place.read);
        break;
    }
  }
  return walk.Take();
}

}  // namespace quillbax::launchers
