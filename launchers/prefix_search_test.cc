// The search of the launchers' places, on homes laid out in a fresh folder.
#include "launchers/prefix_search.h"

#include <gtest/gtest.h>
#include <limits.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "test/temp_folder.h"

namespace quillbax::launchers {
namespace {

namespace fs = std::filesystem;

// Faugus names folders with $VARIABLES and ~, expanded as the shell and Python's
// os.path.expandvars expand them: an unset or malformed one is left as it stands. A name that
// grows too long to be a path names nothing, and is not looked in.
TEST(PrefixSearch, ExpandsVariablesInTheFoldersFaugusNames) {
  const ScopedTempDir home_dir;
  const std::string home = home_dir.path().string();
  const std::string long_value(PATH_MAX / 2, 'v');  // as long as a variable's value can be
  const UserFolders folders{home, home + "/.local/share", home + "/.config",
                            [&](const std::string& name) -> std::optional<std::string> {
                              if (name == "GAMES") return home + "/Игры";
                              if (name == "SUB") return "e";
                              if (name == "LONG") return long_value;
                              return std::nullopt;
                            }};
  const struct {
    std::string named;
    std::string found;  // the prefix found, below the home; empty for none
    std::string wrong;  // a prefix below the home that a wrong expansion would name
  } cases[] = {
      {"$GAMES/a", "/Игры/a", ""},
      {"${GAMES}/b", "/Игры/b", ""},
      {"~/$SUB", "/e", ""},
      // Left as written: a folder named "$UNSET", not the one an empty value would make.
      {"~/$UNSET/c", "/$UNSET/c", "/c"},
      {"${GAMES/c", "", "/Игры/c"},     // unclosed: left as written, not an absolute path
      {home + "/d$", "/d$", "/d"},      // a lone "$" at the end
      {home + "/f${}", "/f${}", "/f"},  // no name
      // Grows past a path's length: a file of these would otherwise make gigabytes.
      {"~/$LONG$LONG$LONG$LONG", "", ""},
      {std::string("/").append(PATH_MAX, 'n'), "", ""},  // too long as it stands
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    fs::remove_all(home);
    fs::create_directories(home);
    for (const std::string& prefix : {c.found, c.wrong}) {
      if (!prefix.empty()) {
        WriteTextFile(home + prefix + "/system.reg", "WINE REGISTRY Version 2\n");
      }
    }
    WriteTextFile(home + "/.local/share/faugus-launcher/games.json",
                  nlohmann::json::array({{{"prefix", c.named}}}).dump(2));
    std::vector<std::string> found;
    const PrefixSearch search = FindLauncherPrefixes(folders);
    for (const FoundPrefix& prefix : search.prefixes) {
      if (prefix.launcher == "Faugus") found.push_back(prefix.folder);
    }
    for (const PlaceLookedIn& place : search.looked_in) EXPECT_LT(place.place.size(), PATH_MAX);
    EXPECT_EQ(found, c.found.empty() ? std::vector<std::string>{}
                                     : std::vector<std::string>{home + c.found});
  }
}

}  // namespace
}  // namespace quillbax::launchers
