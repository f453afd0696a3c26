#include "launchers/settings_readers.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "launchers/json_document.h"
#include "launchers/yaml_document.h"

namespace quillbax::launchers {

// Lutris' game file: game: prefix: <folder>.
void ReadLutrisGame(std::string_view text, FolderWalk& walk) {
  const std::optional<YamlNode> document = ParseYaml(text);
  if (!document) return;
  if (const auto folder = walk.Named(document->ScalarAt({"game", "prefix"}))) {
    walk.AddPrefixes(*folder);
  }
}

// Bottles' own settings: custom_bottles_path, a bottles folder of the user's choosing.
void ReadBottlesSettings(std::string_view text, FolderWalk& walk) {
  const std::optional<YamlNode> document = ParseYaml(text);
  if (!document) return;
  if (const auto folder = walk.Named(document->ScalarAt({"custom_bottles_path"}))) {
    walk.AddPrefixes(*folder, "*");
    walk.ReadSettings(*folder, "*/placeholder.yml", ReadBottlePlaceholder);
  }
}

// A bottle made in a folder of its own leaves a placeholder among the others: Path: <folder>.
void ReadBottlePlaceholder(std::string_view text, FolderWalk& walk) {
  const std::optional<YamlNode> document = ParseYaml(text);
  if (!document) return;
  if (const auto folder = walk.Named(document->ScalarAt({"Path"}))) walk.AddPrefixes(*folder);
}

namespace {

// A Wine prefix Heroic names: with Proton, the prefix proper is its pfx folder (unless umu
// runs the game, which uses the folder itself).
void AddHeroicPrefix(const nlohmann::json& settings, FolderWalk& walk) {
  if (const auto folder = walk.Named(StringAt(settings, "winePrefix"))) {
    walk.AddPrefixes(*folder);
    walk.AddPrefixes(*folder, "pfx");
  }
}

}  // namespace

// Heroic's settings of one game: { "<app name>": { "winePrefix": <folder>, ... }, ... }.
void ReadHeroicGames(std::string_view text, FolderWalk& walk) {
  const std::optional<nlohmann::json> document = ParseJson(text);
  if (!document || !document->is_object()) return;
  for (const nlohmann::json& game : *document) AddHeroicPrefix(game, walk);
}

// Heroic's own settings: defaultSettings.winePrefix, the prefix games share unless they have
// their own, and defaultWinePrefixDir (before, defaultWinePrefix), where new games' prefixes
// go.
void ReadHeroicSettings(std::string_view text, FolderWalk& walk) {
  const std::optional<nlohmann::json> document = ParseJson(text);
  if (!document || !document->is_object()) return;
  const auto defaults = document->find("defaultSettings");
  if (defaults == document->end() || !defaults->is_object()) return;
  AddHeroicPrefix(*defaults, walk);
  for (const std::string_view key : {"defaultWinePrefixDir", "defaultWinePrefix"}) {
    if (const auto folder = walk.Named(StringAt(*defaults, key))) {
      walk.AddPrefixes(*folder, "*");
      walk.AddPrefixes(*folder, "*/pfx");
    }
  }
}

// PortProton's first line names the folder it was installed in.
void ReadPortProtonSettings(std::string_view text, FolderWalk& walk) {
  std::string_view line = text.substr(0, text.find('\n'));
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
    line.remove_suffix(1);
  }
  if (const std::optional<std::string> folder = walk.Folder(line)) {
    walk.AddPrefixes(*folder, "data/prefixes/*");
  }
}

// Faugus' games: [ { "prefix": <folder>, ... }, ... ] (or the same as an object's values),
// where a folder may start with "~" and hold $VARIABLES.
void ReadFaugusGames(std::string_view text, FolderWalk& walk) {
  const std::optional<nlohmann::json> document = ParseJson(text);
  if (!document || !(document->is_array() || document->is_object())) return;
  for (const nlohmann::json& game : *document) {
    if (const auto folder = walk.Named(StringAt(game, "prefix"), true)) {
      walk.AddPrefixes(*folder);
    }
  }
}

// Faugus' own settings: default-prefix, where new games' prefixes go.
void ReadFaugusSettings(std::string_view text, FolderWalk& walk) {
  const std::optional<nlohmann::json> document = ParseJson(text);
  if (!document) return;
  if (const auto folder = walk.Named(StringAt(*document, "default-prefix"), true)) {
    walk.AddPrefixes(*folder, "*");
  }
}

// Minigalaxy's settings: install_dir, where each game has its folder, its prefix within.
void ReadMinigalaxySettings(std::string_view text, FolderWalk& walk) {
  const std::optional<nlohmann::json> document = ParseJson(text);
  if (!document) return;
  if (const auto folder = walk.Named(StringAt(*document, "install_dir"))) {
    walk.AddPrefixes(*folder, "*/prefix");
  }
}

}  // namespace quillbax::launchers
