// Any bytes as one of the launchers' settings files in a home laid out for the search: read
// from the disk and taken as the program takes it (PortProton's first line, Faugus' "~" and
// $VARIABLES, Steam's library entries, the folders Lutris, Bottles, Heroic and Minigalaxy
// name). The search must never crash; it finds only prefixes, each once however it is reached;
// and no place it lists can grow past what a path may be, whatever the file and the variables.
//
// The first byte picks the file ('a' the first of kFiles), the rest is its text.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "launchers/prefix_search.h"

namespace {

namespace fs = std::filesystem;
using quillbax::UserFolders;
using quillbax::launchers::FindLauncherPrefixes;
using quillbax::launchers::PrefixSearch;

// The settings files, below the home.
constexpr std::string_view kFiles[] = {
    ".config/PortProton.conf",
    ".local/share/faugus-launcher/games.json",
    ".config/faugus-launcher/config.json",
    ".config/lutris/games/game-1.yml",
    ".local/share/bottles/data.yml",
    ".local/share/bottles/bottles/b/placeholder.yml",
    ".config/heroic/GamesConfig/game.json",
    ".config/heroic/config.json",
    ".config/minigalaxy/config.json",
    ".local/share/Steam/steamapps/libraryfolders.vdf",
};

// Prefixes and libraries the files' seeds name, below the home.
constexpr std::string_view kPrefixes[] = {
    "pfx", "pp/data/prefixes/p", "many/a", "many/b/pfx", "lib/steamapps/compatdata/1/pfx", ".wine"};

// A value longer than any path may be, as an environment variable can hold one.
const std::string kLong(PATH_MAX, 'v');

void Write(const fs::path& path, std::string_view text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(text.data(), static_cast<std::streamsize>(text.size()));
}

struct Home {
  std::string path;
  UserFolders folders;
};

const Home& TheHome() {
  static const Home* home = [] {
    const char* temp = std::getenv("TMPDIR");
    std::string pattern = std::string(temp && *temp ? temp : "/tmp") + "/prefix_search_fuzz.XXXXXX";
    if (!::mkdtemp(pattern.data())) std::abort();
    auto* made = new Home{pattern, {}};
    made->folders =
        UserFolders{made->path, made->path + "/.local/share", made->path + "/.config",
                    [path = made->path](const std::string& name) -> std::optional<std::string> {
                      if (name == "HOME") return path;
                      if (name == "LONG") return kLong;
                      if (name == "EMPTY") return std::string();
                      return std::nullopt;
                    }};
    for (const std::string_view prefix : kPrefixes) {
      Write(fs::path(made->path) / prefix / "system.reg", "WINE REGISTRY Version 2\n");
    }
    for (const std::string_view file : kFiles) {
      fs::create_directories((fs::path(made->path) / file).parent_path());
    }
    std::atexit([] { fs::remove_all(TheHome().path); });
    return made;
  }();
  return *home;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const Home& home = TheHome();
  const std::string_view file =
      kFiles[static_cast<unsigned char>(data[0] - 'a') % std::size(kFiles)];
  const fs::path path = fs::path(home.path) / file;
  Write(path, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  const PrefixSearch search = FindLauncherPrefixes(home.folders);
  fs::remove(path);

  // Each prefix holds a system.reg and is found once, by whatever path.
  std::set<std::pair<dev_t, ino_t>> seen;
  for (const auto& prefix : search.prefixes) {
    struct stat info;
    if (::stat((prefix.folder + "/system.reg").c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        ::stat(prefix.folder.c_str(), &info) != 0 ||
        !seen.insert({info.st_dev, info.st_ino}).second) {
      __builtin_trap();
    }
  }
  // A place is a folder a file names, no longer than a path, and this program's own pattern
  // below it; each needs some bytes of the file to name it.
  for (const auto& place : search.looked_in) {
    if (place.place.size() > PATH_MAX + 64) __builtin_trap();
  }
  if (search.looked_in.size() > 100 + size) __builtin_trap();
  return 0;
}
