#include "launchers/prefix_search.h"

#include <sys/stat.h>

#include <cctype>
#include <climits>
#include <cstddef>
#include <set>
#include <utility>

#include "launchers/json_document.h"
#include "launchers/key_values.h"
#include "launchers/yaml_document.h"
#include "platform/file_reading-posix.h"

namespace quillbax::launchers {
namespace {

// Where a place's path starts.
enum class Root {
  kHome,        // ~
  kDataHome,    // $XDG_DATA_HOME, ~/.local/share by default
  kConfigHome,  // $XDG_CONFIG_HOME, ~/.config by default
};

class Search;
// Reads one settings file's text and adds the places it names to `search`.
using SettingsReader = void (*)(std::string_view text, Search& search);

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

void ReadLutrisGame(std::string_view text, Search& search);
void ReadBottlesSettings(std::string_view text, Search& search);
void ReadBottlePlaceholder(std::string_view text, Search& search);
void ReadHeroicGames(std::string_view text, Search& search);
void ReadHeroicSettings(std::string_view text, Search& search);
void ReadPortProtonSettings(std::string_view text, Search& search);
void ReadFaugusGames(std::string_view text, Search& search);
void ReadFaugusSettings(std::string_view text, Search& search);
void ReadMinigalaxySettings(std::string_view text, Search& search);

constexpr Holds kSettings = Holds::kSettingsFiles;

// Where each launcher puts its Wine prefixes, and the settings files that name more, in the
// order they are looked in. The Flatpak of a launcher keeps its files below
// ~/.var/app/<its id>, whatever the XDG variables say outside it.
const Place kPlaces[] = {
    {"Wine", Root::kHome, ".wine"},

    {"Lutris", Root::kHome, "Games/*"},
    {"Lutris", Root::kConfigHome, "lutris/games/*.yml", kSettings, ReadLutrisGame},
    {"Lutris", Root::kDataHome, "lutris/games/*.yml", kSettings, ReadLutrisGame},
    {"Lutris", Root::kHome, ".var/app/net.lutris.Lutris/data/lutris/games/*.yml", kSettings,
     ReadLutrisGame},
    {"Lutris", Root::kHome, ".var/app/net.lutris.Lutris/config/lutris/games/*.yml", kSettings,
     ReadLutrisGame},

    {"Bottles", Root::kDataHome, "bottles/bottles/*"},
    {"Bottles", Root::kDataHome, "bottles/bottles/*/placeholder.yml", kSettings,
     ReadBottlePlaceholder},
    {"Bottles", Root::kDataHome, "bottles/data.yml", kSettings, ReadBottlesSettings},
    {"Bottles", Root::kHome, ".var/app/com.usebottles.bottles/data/bottles/bottles/*"},
    {"Bottles", Root::kHome,
     ".var/app/com.usebottles.bottles/data/bottles/bottles/*/placeholder.yml", kSettings,
     ReadBottlePlaceholder},
    {"Bottles", Root::kHome, ".var/app/com.usebottles.bottles/data/bottles/data.yml", kSettings,
     ReadBottlesSettings},

    {"Steam", Root::kHome, ".steam/steam", Holds::kSteamLibrary},
    {"Steam", Root::kDataHome, "Steam", Holds::kSteamLibrary},
    {"Steam", Root::kHome, ".var/app/com.valvesoftware.Steam/.local/share/Steam",
     Holds::kSteamLibrary},
    {"Steam", Root::kHome, ".var/app/com.valvesoftware.Steam/data/Steam", Holds::kSteamLibrary},
    {"Steam", Root::kHome, "snap/steam/common/.local/share/Steam", Holds::kSteamLibrary},
    {"Steam", Root::kHome, ".snap/data/steam/common/.local/share/Steam", Holds::kSteamLibrary},

    {"PortProton", Root::kHome, "PortProton/data/prefixes/*"},
    {"PortProton", Root::kHome, "PortWINE/PortProton/data/prefixes/*"},
    {"PortProton", Root::kDataHome, "PortWINE/PortProton/data/prefixes/*"},
    {"PortProton", Root::kHome, ".var/app/ru.linux_gaming.PortProton/data/prefixes/*"},
    // PortProton's own settings are always there, whatever $XDG_CONFIG_HOME says.
    {"PortProton", Root::kHome, ".config/PortProton.conf", kSettings, ReadPortProtonSettings},

    {"Heroic", Root::kHome, "Games/Heroic/Prefixes/*"},
    {"Heroic", Root::kHome, "Games/Heroic/Prefixes/*/pfx"},
    {"Heroic", Root::kHome, "Games/Heroic/Prefixes/default/*"},
    {"Heroic", Root::kHome, "Games/Heroic/Prefixes/default/*/pfx"},
    {"Heroic", Root::kConfigHome, "heroic/GamesConfig/*.json", kSettings, ReadHeroicGames},
    {"Heroic", Root::kConfigHome, "heroic/config.json", kSettings, ReadHeroicSettings},
    {"Heroic", Root::kHome, ".var/app/com.heroicgameslauncher.hgl/config/heroic/GamesConfig/*.json",
     kSettings, ReadHeroicGames},
    {"Heroic", Root::kHome, ".var/app/com.heroicgameslauncher.hgl/config/heroic/config.json",
     kSettings, ReadHeroicSettings},

    {"umu", Root::kHome, "Games/umu/*"},

    {"Faugus", Root::kHome, "Faugus/*"},
    {"Faugus", Root::kDataHome, "faugus-launcher/games.json", kSettings, ReadFaugusGames},
    {"Faugus", Root::kConfigHome, "faugus-launcher/games.json", kSettings, ReadFaugusGames},
    {"Faugus", Root::kConfigHome, "faugus-launcher/config.json", kSettings, ReadFaugusSettings},
    {"Faugus", Root::kHome,
     ".var/app/io.github.Faugus.faugus-launcher/data/faugus-launcher/games.json", kSettings,
     ReadFaugusGames},
    {"Faugus", Root::kHome,
     ".var/app/io.github.Faugus.faugus-launcher/config/faugus-launcher/games.json", kSettings,
     ReadFaugusGames},
    {"Faugus", Root::kHome,
     ".var/app/io.github.Faugus.faugus-launcher/config/faugus-launcher/config.json", kSettings,
     ReadFaugusSettings},

    {"Minigalaxy", Root::kHome, "GOG Games/*/prefix"},
    {"Minigalaxy", Root::kConfigHome, "minigalaxy/config.json", kSettings, ReadMinigalaxySettings},
    {"Minigalaxy", Root::kHome,
     ".var/app/io.github.sharkwouter.Minigalaxy/config/minigalaxy/config.json", kSettings,
     ReadMinigalaxySettings},

    {"winetricks", Root::kDataHome, "wineprefixes/*"},
    {"PlayOnLinux", Root::kHome, ".PlayOnLinux/wineprefix/*"},
    {"CrossOver", Root::kHome, ".cxoffice/*"},
};

// Where Steam keeps the prefixes of the games in one library, in either spelling it has used.
constexpr std::string_view kSteamCompatData[] = {"steamapps/compatdata/*/pfx",
                                                 "SteamApps/compatdata/*/pfx"};
// Steam's lists of its libraries: config/ holds the master copy, steamapps/ the one its
// games' tools read; either may list a library the other does not.
constexpr std::string_view kSteamLibraryLists[] = {
    "config/libraryfolders.vdf", "steamapps/libraryfolders.vdf", "SteamApps/libraryfolders.vdf"};

// Most bytes of settings files one search reads, all files together: far above what all the
// launchers of a home write, and a bound however many files a folder of them holds.
constexpr std::size_t kMaxSettingsRead = 64 << 20;

std::pair<dev_t, ino_t> Identity(const struct stat& info) { return {info.st_dev, info.st_ino}; }

class Search {
 public:
  explicit Search(const UserFolders& folders) : folders_(folders) {}

  void Look(const Place& place) {
    launcher_ = place.launcher;
    const std::string root = RootOf(place.root);
    switch (place.holds) {
      case Holds::kPrefixes:
        AddPrefixes(root, place.path);
        break;
      case Holds::kSteamLibrary:
        AddSteamLibrary(root + "/" + std::string(place.path), true);
        break;
      case Holds::kSettingsFiles:
        ReadSettings(root, place.path, place.read);
        break;
    }
  }

  // A folder a settings file names: "~" and "~/..." are the home folder; anything else that
  // is not an absolute path names nothing, nor does a path of PATH_MAX bytes or more, which
  // the system opens nothing by.
  std::optional<std::string> Folder(std::string_view named) const {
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

  // The same, with "$NAME" and "${NAME}" replaced by the environment variable's value first
  // (an unset one is left as it stands, as the shell's and Python's expansion leave it).
  // Expanding stops once the text is too long to be a path: a file of "$VAR$VAR..." could
  // otherwise make one of gigabytes.
  std::optional<std::string> FolderWithVariables(std::string_view named) const;

  // Prefixes at `pattern` below `base` (see Expand).
  void AddPrefixes(const std::string& base, std::string_view pattern = "") {
    for (const std::string& folder : Expand(base, pattern)) AddPrefix(folder);
  }

  // A Steam library at `folder`: the prefixes of its games, and, for the libraries Steam
  // was installed in (`main`), the other libraries its lists name.
  void AddSteamLibrary(const std::string& folder, bool main) {
    struct stat info;
    if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        !libraries_.insert(Identity(info)).second) {
      if (main)
        looked_in_.push_back(
            {std::string(launcher_), folder + "/" + std::string(kSteamCompatData[0])});
      return;
    }
    for (const std::string_view compat : kSteamCompatData) AddPrefixes(folder, compat);
    if (!main) return;
    for (const std::string_view list : kSteamLibraryLists) {
      const std::string path = folder + "/" + std::string(list);
      looked_in_.push_back({std::string(launcher_), path});
      const std::optional<std::string> text = ReadWholeFile(path);
      if (!text) continue;
      const std::optional<std::vector<KeyValue>> document = ParseKeyValues(*text);
      if (!document || document->empty()) continue;
      // "libraryfolders" { "0" { "path" "/..." ... } ... }; before 2021 "1" "/..." instead.
      for (const KeyValue& entry : document->front().children) {
        const KeyValue* path_entry = entry.block ? entry.Find("path") : &entry;
        if (!path_entry || path_entry->block || !IsLibraryNumber(entry.key)) continue;
        if (const std::optional<std::string> library = Folder(path_entry->value)) {
          AddSteamLibrary(*library, false);
        }
      }
    }
  }

  // Reads the settings files at `pattern` below `base` (see Expand) with `read`, while the
  // settings read so far are within kMaxSettingsRead.
  void ReadSettings(const std::string& base, std::string_view pattern, SettingsReader read) {
    for (const std::string& file : Expand(base, pattern)) {
      if (settings_read_ >= kMaxSettingsRead) return;
      if (const std::optional<std::string> text = ReadWholeFile(file)) {
        settings_read_ += text->size();
        read(*text, *this);
      }
    }
  }

  // The folder a settings file names (Folder), with its $VARIABLES expanded first where
  // `variables` says so; nothing when it names none.
  std::optional<std::string> Named(const std::optional<std::string>& named,
                                   bool variables = false) const {
    if (!named) return std::nullopt;
    return variables ? FolderWithVariables(*named) : Folder(*named);
  }

  PrefixSearch Take() { return {std::move(prefixes_), std::move(looked_in_)}; }

 private:
  // The paths `pattern` names below `base`, noted as a place looked in: `base` itself for no
  // pattern; with one "*", each name in the folder there, the rest of the pattern after it
  // ("*", "*/pfx"), or, where the "*" is in the last name, each name ending as that name does
  // ("games/*.yml"). Only the pattern, this program's own, has wildcards: `base` may come from a
  // settings file and is taken as it stands.
  std::vector<std::string> Expand(const std::string& base, std::string_view pattern) {
    const std::string shown = pattern.empty() ? base : base + "/" + std::string(pattern);
    looked_in_.push_back({std::string(launcher_), shown});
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

  static bool IsLibraryNumber(std::string_view key) {
    return !key.empty() && key.find_first_not_of("0123456789") == std::string_view::npos;
  }

  std::string RootOf(Root root) const {
    switch (root) {
      case Root::kHome:
        return folders_.home;
      case Root::kDataHome:
        return folders_.data_home;
      case Root::kConfigHome:
        return folders_.config_home;
    }
    return folders_.home;
  }

  // Takes `folder` if it is a prefix not taken yet, by whatever path.
  void AddPrefix(const std::string& folder) {
    struct stat info;
    if (::stat((folder + "/system.reg").c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    if (::stat(folder.c_str(), &info) != 0) return;
    if (!seen_.insert(Identity(info)).second) return;
    prefixes_.push_back({std::string(launcher_), folder});
  }

  const UserFolders& folders_;
  std::string_view launcher_;
  std::set<std::pair<dev_t, ino_t>> seen_;
  std::set<std::pair<dev_t, ino_t>> libraries_;
  std::vector<FoundPrefix> prefixes_;
  std::vector<PlaceLookedIn> looked_in_;
  std::size_t settings_read_ = 0;  // bytes of settings files read
};

std::optional<std::string> Search::FolderWithVariables(std::string_view named) const {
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

// Lutris' game file: game: prefix: <folder>.
void ReadLutrisGame(std::string_view text, Search& search) {
  const std::optional<YamlNode> document = ParseYaml(text);
  if (!document) return;
  if (const auto folder = search.Named(document->ScalarAt({"game", "prefix"}))) {
    search.AddPrefixes(*folder);
  }
}

// Bottles' own settings: custom_bottles_path, a bottles folder of the user's choosing.
void ReadBottlesSettings(std::string_view text, Search& search) {
  const std::optional<YamlNode> document = ParseYaml(text);
  if (!document) return;
  if (const auto folder = search.Named(document->ScalarAt({"custom_bottles_path"}))) {
    search.AddPrefixes(*folder, "*");
    search.ReadSettings(*folder, "*/placeholder.yml", ReadBottlePlaceholder);
  }
}

// A bottle made in a folder of its own leaves a placeholder among the others: Path: <folder>.
void ReadBottlePlaceholder(std::string_view text, Search& search) {
  const std::optional<YamlNode> document = ParseYaml(text);
  if (!document) return;
  if (const auto folder = search.Named(document->ScalarAt({"Path"}))) search.AddPrefixes(*folder);
}

// A Wine prefix Heroic names: with Proton, the prefix proper is its pfx folder (unless umu
// runs the game, which uses the folder itself).
void AddHeroicPrefix(const nlohmann::json& settings, Search& search) {
  if (const auto folder = search.Named(StringAt(settings, "winePrefix"))) {
    search.AddPrefixes(*folder);
    search.AddPrefixes(*folder, "pfx");
  }
}

// Heroic's settings of one game: { "<app name>": { "winePrefix": <folder>, ... }, ... }.
void ReadHeroicGames(std::string_view text, Search& search) {
  const std::optional<nlohmann::json> document = ParseJson(text);
  if (!document || !document->is_object()) return;
  for (const nlohmann::json& game : *document) AddHeroicPrefix(game, search);
}

// Heroic's own settings: defaultSettings.winePrefix, the prefix games share unless they have
// their own, and defaultWinePrefixDir (before, defaultWinePrefix), where new games' prefixes
// go.
void ReadHeroicSettings(std::string_view text, Search& search) {
  const std::optional<nlohmann::json> document = ParseJson(text);
  if (!document || !document->is_object()) return;
  const auto defaults = document->find("defaultSettings");
  if (defaults == document->end() || !defaults->is_object()) return;
  AddHeroicPrefix(*defaults, search);
  for (const std::string_view key : {"defaultWinePrefixDir", "defaultWinePrefix"}) {
    if (const auto folder = search.Named(StringAt(*defaults, key))) {
      search.AddPrefixes(*folder, "*");
      search.AddPrefixes(*folder, "*/pfx");
    }
  }
}

// PortProton's first line names the folder it was installed in.
void ReadPortProtonSettings(std::string_view text, Search& search) {
  std::string_view line = text.substr(0, text.find('\n'));
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
    line.remove_suffix(1);
  }
  if (const std::optional<std::string> folder = search.Folder(line)) {
    search.AddPrefixes(*folder, "data/prefixes/*");
  }
}

// Faugus' games: [ { "prefix": <folder>, ... }, ... ] (or the same as an object's values),
// where a folder may start with "~" and hold $VARIABLES.
void ReadFaugusGames(std::string_view text, Search& search) {
  const std::optional<nlohmann::json> document = ParseJson(text);
  if (!document || !(document->is_array() || document->is_object())) return;
  for (const nlohmann::json& game : *document) {
    if (const auto folder = search.Named(StringAt(game, "prefix"), true)) {
      search.AddPrefixes(*folder);
    }
  }
}

// Faugus' own settings: default-prefix, where new games' prefixes go.
void ReadFaugusSettings(std::string_view text, Search& search) {
  const std::optional<nlohmann::json> document = ParseJson(text);
  if (!document) return;
  if (const auto folder = search.Named(StringAt(*document, "default-prefix"), true)) {
    search.AddPrefixes(*folder, "*");
  }
}

// Minigalaxy's settings: install_dir, where each game has its folder, its prefix within.
void ReadMinigalaxySettings(std::string_view text, Search& search) {
  const std::optional<nlohmann::json> document = ParseJson(text);
  if (!document) return;
  if (const auto folder = search.Named(StringAt(*document, "install_dir"))) {
    search.AddPrefixes(*folder, "*/prefix");
  }
}

std::string_view RootText(Root root) {
  switch (root) {
    case Root::kHome:
      return "~";
    case Root::kDataHome:
      return "~/.local/share";
    case Root::kConfigHome:
      return "~/.config";
  }
  return "~";
}

}  // namespace

PrefixSearch FindLauncherPrefixes(const UserFolders& folders) {
  Search search(folders);
  for (const Place& place : kPlaces) search.Look(place);
  return search.Take();
}

std::string PlacesLookedIn(PlacesLayout layout) {
  const bool one_line = layout == PlacesLayout::kOneLine;
  std::string text;
  std::string_view launcher;
  for (const Place& place : kPlaces) {
    if (place.launcher != launcher) {
      if (!launcher.empty()) text += one_line ? "; " : "\n";
      text += (one_line ? "" : "  ") + std::string(place.launcher) + ":";
      launcher = place.launcher;
    } else {
      text += one_line ? "," : "";
    }
    text += one_line ? " " : "\n    ";
    text += std::string(RootText(place.root)) + "/" + std::string(place.path);
    if (place.holds == Holds::kSteamLibrary) text += "/" + std::string(kSteamCompatData[0]);
  }
  return one_line ? text : text + "\n";
}

}  // namespace quillbax::launchers
