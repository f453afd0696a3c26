#ifndef QUILLBAX_LAUNCHERS_SETTINGS_READERS_H_
#define QUILLBAX_LAUNCHERS_SETTINGS_READERS_H_

#include <string_view>

#include "launchers/folder_walk.h"

namespace quillbax::launchers {

// The readers of the launchers' settings files (SettingsReader): each reads one file's text
// and adds the prefixes, and the further settings files, that it names to `walk`. A file that
// does not parse, or names nothing, adds nothing.
void ReadLutrisGame(std::string_view text, FolderWalk& walk);
void ReadBottlesSettings(std::string_view text, FolderWalk& walk);
void ReadBottlePlaceholder(std::string_view text, FolderWalk& walk);
void ReadHeroicGames(std::string_view text, FolderWalk& walk);
void ReadHeroicSettings(std::string_view text, FolderWalk& walk);
void ReadPortProtonSettings(std::string_view text, FolderWalk& walk);
void ReadFaugusGames(std::string_view text, FolderWalk& walk);
void ReadFaugusSettings(std::string_view text, FolderWalk& walk);
void ReadMinigalaxySettings(std::string_view text, FolderWalk& walk);

}  // namespace quillbax::launchers

#endif  // QUILLBAX_LAUNCHERS_SETTINGS_READERS_H_
