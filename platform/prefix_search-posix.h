#ifndef QUILLBAX_PLATFORM_PREFIX_SEARCH_POSIX_H_
#define QUILLBAX_PLATFORM_PREFIX_SEARCH_POSIX_H_

#include <string>
#include <vector>

namespace quillbax {

// The Wine prefixes under `home` that the launchers players use make, in the order looked in:
// ~/.wine; Lutris (~/Games/*, and the prefixes named by its game files); Bottles (its bottles
// folder, native and Flatpak); Steam's Proton (steamapps/compatdata/*/pfx of every Steam
// library listed in libraryfolders.vdf, native and Flatpak); PortProton; Heroic (its Prefixes
// folder, and the prefixes named by its game settings); PlayOnLinux; CrossOver. Only folders
// that hold a system.reg count, each once however many ways lead to it. Folders that cannot be
// read and links that lead nowhere are passed over; no folder is searched deeper than the
// launcher lays its prefixes out, so no link loop is followed.
std::vector<std::string> LauncherPrefixes(const std::string& home);

// The places LauncherPrefixes looks in, as a person would write them ("~/Games/*"), for a
// message that says where the game was not found.
std::string PlacesLookedIn();

// Those of `candidates` that hold the game's registration (read as the patch reads it).
std::vector<std::string> PrefixesHoldingTheGame(const std::vector<std::string>& candidates);

// The prefix a run patches: `named` on the command line, else $WINEPREFIX, else the one prefix
// of LauncherPrefixes that holds the game.
struct PrefixDecision {
  std::string prefix;                // empty when there is none to patch
  std::string none_because;          // why there is none, for the person at the terminal
  std::vector<std::string> several;  // several hold the game: none is patched
  bool searched = false;             // found by looking in the launchers' places
};
PrefixDecision DecidePrefix(const std::string& named);

// Lists `several` on standard error, each with the command that picks it; the exit status.
int ReportSeveralPrefixes(const std::vector<std::string>& several);

}  // namespace quillbax

#endif  // QUILLBAX_PLATFORM_PREFIX_SEARCH_POSIX_H_
