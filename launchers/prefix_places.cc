/*
 * Holds the table of places that both the search and the text shown to the player are built from,
 * so the two name the same launchers in the same order. A place is a root, a path below it and
 * what is found there; a settings file also carries the reader that understands it. RootOf turns a
 * root into the user's real folder for the search, while RootText spells it for PlacesLookedIn. A
 * new place is a new row, kept beside its launcher's others.
 */
#include "launchers/prefix_places.h"

#include "launchers/prefix_search.h"
#include "launchers/settings_readers.h"
#include "launchers/steam_libraries.h"

namespace quillbax::launchers {
namespace {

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

// Spells a root by its default location, not by the folder in UserFolders, so the text is the same
// for every user. With a data home of /data, RootOf gives /data while this still gives
// ~/.local/share.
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

// The span refers to the static table and copies nothing, so it and the places in it stay valid
// for the whole run.
std::span<const Place> Places() { return kPlaces; }

// Returns the folder without a closing slash of its own making; callers that join a path to it add
// the "/" themselves.
std::string RootOf(Root root, const UserFolders& folders) {
  switch (root) {
    case Root::kHome:
      return folders.home;
    case Root::kDataHome:
      return folders.data_home;
    case Root::kConfigHome:
      return folders.config_home;
  }
  // Reached only by a value that is none of the three enumerators. The switch has no default
  // label, so a compiler can still warn when a new root is added without a case.
  return folders.home;
}

std::string PlacesLookedIn(PlacesLayout layout) {
  const bool one_line = layout == PlacesLayout::kOneLine;
  std::string text;
  // The launcher of the row before. It starts empty, so the first row opens a heading but gets no
  // separator ahead of it. Only neighbouring rows are compared: a launcher whose rows were split
  // up in the table would get a second heading.
  std::string_view launcher;
  for (const Place& place : Places()) {
    if (place.launcher != launcher) {
      if (!launcher.empty()) text += one_line ? "; " : "\n";
      text += (one_line ? "" : "  ") + std::string(place.launcher) + ":";
      launcher = place.launcher;
    } else {
      text += one_line ? "," : "";
    }
    text += one_line ? " " : "\n    ";
    text += std::string(RootText(place.root)) + "/" + std::string(place.path);
    // A Steam row's path is the library itself, so the folder below it that holds the prefixes is
    // added here.
    if (place.holds == Holds::kSteamLibrary) text += "/" + std::string(kSteamCompatData[0]);
  }
  // Separators go before each item, so the last place ends without one; only the list is closed
  // with a newline.
  return one_line ? text : text + "\n";
}

}  // namespace quillbax::launchers
