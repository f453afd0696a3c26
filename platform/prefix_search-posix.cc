#include "platform/prefix_search-posix.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <algorithm>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <utility>

#include "patch/game_location.h"
#include "platform/command_line-posix.h"
#include "platform/registry-posix.h"

namespace quillbax {
namespace {

// The entries of `folder`, sorted so that the order does not depend on the file system's;
// none when it cannot be read.
std::vector<std::string> Entries(const std::string& folder) {
  std::vector<std::string> names;
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
  if (!dir) return names;
  while (const dirent* entry = readdir(dir.get())) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Appends the lines of the small text file `path` (a launcher's settings) to `lines`; none
// when it cannot be read, and no more than any such file has.
void AppendLinesOf(const std::string& path, std::vector<std::string>& lines) {
  std::ifstream file(path);
  for (std::string line; lines.size() < 100000 && std::getline(file, line);) lines.push_back(line);
}

// Lines of the files of `folder` whose names end in `ending`.
std::vector<std::string> LinesOfFiles(const std::string& folder, const std::string& ending) {
  std::vector<std::string> lines;
  for (const std::string& name : Entries(folder)) {
    if (name.size() > ending.size() && name.ends_with(ending))
      AppendLinesOf(folder + "/" + name, lines);
  }
  return lines;
}

// Each value that `pattern`'s first group takes in `lines`.
std::vector<std::string> Matches(const std::vector<std::string>& lines, const std::regex& pattern) {
  std::vector<std::string> found;
  std::smatch match;
  for (const std::string& line : lines) {
    if (std::regex_search(line, match, pattern)) found.push_back(match[1]);
  }
  return found;
}

std::string Unescaped(std::string text) {  // of a JSON or VDF string: "\\" and "\/"
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

class Collector {
 public:
  // Takes `folder` if it is a prefix not taken yet, by whatever path.
  void Add(const std::string& folder) {
    struct stat info;
    if (stat((folder + "/system.reg").c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    struct stat self;
    if (stat(folder.c_str(), &self) != 0) return;
    if (!seen_.insert({self.st_dev, self.st_ino}).second) return;
    prefixes_.push_back(folder);
  }
  // Each folder one level below `parent`, with `below` appended (as "pfx" for Proton).
  void AddEach(const std::string& parent, const std::string& below = "") {
    for (const std::string& name : Entries(parent)) Add(parent + "/" + name + below);
  }
  std::vector<std::string> Take() { return std::move(prefixes_); }

 private:
  std::set<std::pair<dev_t, ino_t>> seen_;
  std::vector<std::string> prefixes_;
};

}  // namespace

std::vector<std::string> LauncherPrefixes(const std::string& home) {
  Collector found;
  found.Add(home + "/.wine");

  // Lutris: one folder per game under ~/Games, or wherever a game's file says.
  found.AddEach(home + "/Games");
  const std::regex yaml_prefix(R"(^\s+prefix:\s*['"]?([^'"]+?)['"]?\s*$)");
  for (const std::string& folder :
       {home + "/.config/lutris/games", home + "/.local/share/lutris/games"}) {
    for (const std::string& prefix : Matches(LinesOfFiles(folder, ".yml"), yaml_prefix)) {
      found.Add(prefix.starts_with("~/") ? home + prefix.substr(1) : prefix);
    }
  }

  // Bottles, native and Flatpak.
  found.AddEach(home + "/.local/share/bottles/bottles");
  found.AddEach(home + "/.var/app/com.usebottles.bottles/data/bottles/bottles");

  // Steam's Proton: a prefix per game in every library.
  const std::regex vdf_path(R"re(^\s*"path"\s+"(.+)"\s*$)re");
  for (const std::string& steam : {home + "/.steam/steam", home + "/.local/share/Steam",
                                   home + "/.var/app/com.valvesoftware.Steam/.local/share/Steam",
                                   home + "/.var/app/com.valvesoftware.Steam/data/Steam"}) {
    std::vector<std::string> libraries = {steam}, lines;
    AppendLinesOf(steam + "/steamapps/libraryfolders.vdf", lines);
    for (const std::string& path : Matches(lines, vdf_path)) libraries.push_back(Unescaped(path));
    for (const std::string& library : libraries)
      found.AddEach(library + "/steamapps/compatdata", "/pfx");
  }

  // PortProton, native and Flatpak.
  found.AddEach(home + "/PortProton/data/prefixes");
  found.AddEach(home + "/.var/app/ru.linux_gaming.PortProton/PortProton/data/prefixes");

  // Heroic: its prefixes folder, or wherever a game's settings say.
  found.AddEach(home + "/Games/Heroic/Prefixes");
  found.AddEach(home + "/Games/Heroic/Prefixes/default");
  const std::regex json_prefix(R"re("winePrefix"\s*:\s*"((?:[^"\\]|\\.)+)")re");
  for (const std::string& folder :
       {home + "/.config/heroic/GamesConfig",
        home + "/.var/app/com.heroicgameslauncher.hgl/config/heroic/GamesConfig"}) {
    for (const std::string& prefix : Matches(LinesOfFiles(folder, ".json"), json_prefix)) {
      found.Add(Unescaped(prefix));
    }
  }

  found.AddEach(home + "/.PlayOnLinux/wineprefix");
  found.AddEach(home + "/.cxoffice");
  return found.Take();
}

std::string PlacesLookedIn() {
  return "~/.wine; Lutris: ~/Games/* and its game files; Bottles: "
         "~/.local/share/bottles/bottles/* and its Flatpak's; Steam: steamapps/compatdata/*/pfx "
         "in each library, its Flatpak's too; PortProton: ~/PortProton/data/prefixes/*; Heroic: "
         "~/Games/Heroic/Prefixes/* and its game settings; PlayOnLinux: "
         "~/.PlayOnLinux/wineprefix/*; CrossOver: ~/.cxoffice/*";
}

std::vector<std::string> PrefixesHoldingTheGame(const std::vector<std::string>& candidates) {
  std::vector<std::string> holding;
  for (const std::string& prefix : candidates) {
    WinePrefixRegistry registry(prefix);
    if (registry.OpenMachineKey(kRegistrationKey)) holding.push_back(prefix);
  }
  return holding;
}

PrefixDecision DecidePrefix(const std::string& named) {
  PrefixDecision decision;
  if (!named.empty()) {
    decision.prefix = named;
    return decision;
  }
  if (const char* variable = std::getenv("WINEPREFIX"); variable && *variable) {
    if (variable[0] == '/') {
      decision.prefix = variable;
    } else {
      decision.none_because = "WINEPREFIX is not an absolute path (Wine refuses it too)";
    }
    return decision;
  }
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* user = getpwuid(getuid());
    home = user ? user->pw_dir : nullptr;
  }
  if (!home || !*home) {
    decision.none_because = "no home folder to look for Wine prefixes in; name one with --prefix";
    return decision;
  }
  decision.searched = true;
  std::vector<std::string> holding = PrefixesHoldingTheGame(LauncherPrefixes(home));
  if (holding.empty()) {
    decision.none_because =
        "the game is registered in none of the Wine prefixes looked in: " + PlacesLookedIn();
  } else if (holding.size() == 1) {
    decision.prefix = std::move(holding.front());
  } else {
    decision.several = std::move(holding);
  }
  return decision;
}

int ReportSeveralPrefixes(const std::vector<std::string>& several) {
  std::fprintf(stderr,
               "quillbax_ptch: the game is registered in %zu Wine prefixes; nothing was changed.\n"
               "Pick the one to patch:\n",
               several.size());
  for (const std::string& prefix : several) {
    std::string quoted = "'";
    for (const char c : prefix) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    std::fprintf(stderr, "  quillbax_ptch --prefix %s'\n", quoted.c_str());
  }
  return kUsageExitStatus;  // the command needs to say more
}

}  // namespace quillbax
