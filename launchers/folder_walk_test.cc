// The walk through the folders the search looks in, on folders laid out in a fresh folder.
#include "launchers/folder_walk.h"

#include <gtest/gtest.h>
#include <limits.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "test/temp_folder.h"

namespace quillbax::launchers {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Folders(const PrefixSearch& search) {
  std::vector<std::string> folders;
  for (const FoundPrefix& prefix : search.prefixes) folders.push_back(prefix.folder);
  return folders;
}

// What a settings file names is a folder only as "~", "~/..." or an absolute path shorter
// than PATH_MAX.
TEST(FolderWalk, TakesOnlyAbsoluteAndHomeFoldersFromSettings) {
  const UserFolders folders{"/home/p", "/home/p/.local/share", "/home/p/.config", nullptr};
  const FolderWalk walk(folders);
  const struct {
    std::string named;
    std::optional<std::string> folder;
  } cases[] = {
      {"~", "/home/p"},
      {"~/Games", "/home/p/Games"},
      {"/srv/wine", "/srv/wine"},
      {"~other/Games", std::nullopt},  // another user's home is not looked up
      {"Games", std::nullopt},
      {"", std::nullopt},
      {"/" + std::string(PATH_MAX - 2, 'n'), "/" + std::string(PATH_MAX - 2, 'n')},
      {"/" + std::string(PATH_MAX - 1, 'n'), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named.substr(0, 40));
    EXPECT_EQ(walk.Folder(c.named), c.folder);
  }
}

// A pattern's "*" stands for each name in its folder; only folders that hold a system.reg
// file are prefixes, each once however many paths lead to it; every pattern is noted as
// looked in, for the launcher set, whether or not anything is there.
TEST(FolderWalk, FindsEachPrefixOnceByWhateverPath) {
  const ScopedTempDir temp;
  const std::string base = temp.path().string();
  const UserFolders folders{base, base + "/.local/share", base + "/.config", nullptr};
  for (const char* prefix : {"/games/a", "/games/b/pfx"}) {
    WriteTextFile(base + prefix + "/system.reg", "WINE REGISTRY Version 2\n");
  }
  fs::create_directories(base + "/games/folder-named/system.reg");  // a folder: not a prefix
  fs::create_directories(base + "/games/empty");
  fs::create_directory_symlink(base + "/games/a", base + "/games/link-to-a");
  FolderWalk walk(folders);
  walk.SetLauncher("Lutris");
  walk.AddPrefixes(base + "/games", "*");
  walk.SetLauncher("Heroic");
  walk.AddPrefixes(base + "/games", "*/pfx");
  walk.AddPrefixes(base + "/games/a");  // found already
  walk.AddPrefixes(base + "/nowhere", "*");
  const PrefixSearch search = walk.Take();
  EXPECT_EQ(Folders(search), (std::vector<std::string>{base + "/games/a", base + "/games/b/pfx"}));
  ASSERT_EQ(search.prefixes.size(), 2u);
  EXPECT_EQ(search.prefixes[0].launcher, "Lutris");
  EXPECT_EQ(search.prefixes[1].launcher, "Heroic");
  std::vector<std::string> looked_in;
  for (const PlaceLookedIn& place : search.looked_in) {
    looked_in.push_back(place.launcher + " " + place.place);
  }
  EXPECT_EQ(looked_in, (std::vector<std::string>{
                           "Lutris " + base + "/games/*", "Heroic " + base + "/games/*/pfx",
                           "Heroic " + base + "/games/a", "Heroic " + base + "/nowhere/*"}));
}

// Settings files are read where their last name ends as the pattern's does, each with the
// reader given; the reader adds what it names.
TEST(FolderWalk, ReadsTheSettingsFilesThePatternNames) {
  const ScopedTempDir temp;
  const std::string base = temp.path().string();
  const UserFolders folders{base, base + "/.local/share", base + "/.config", nullptr};
  WriteTextFile(base + "/prefix/system.reg", "WINE REGISTRY Version 2\n");
  WriteTextFile(base + "/games/one.yml", "~/prefix");
  WriteTextFile(base + "/games/.yml", "~/prefix");  // no name before the ending: not one
  WriteTextFile(base + "/games/two.yaml", "~/prefix");
  static std::vector<std::string> read;
  read.clear();
  FolderWalk walk(folders);
  walk.ReadSettings(base + "/games", "*.yml", [](std::string_view text, FolderWalk& w) {
    read.emplace_back(text);
    if (const auto folder = w.Folder(text)) w.AddPrefixes(*folder);
  });
  EXPECT_EQ(read, std::vector<std::string>{"~/prefix"});
  EXPECT_EQ(Folders(walk.Take()), std::vector<std::string>{base + "/prefix"});
}

}  // namespace
}  // namespace quillbax::launchers
