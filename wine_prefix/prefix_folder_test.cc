// The Wine prefix a path is, or is inside: the nearest folder at or above it, as written, that
// holds a system.reg.
#include "wine_prefix/prefix_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "test/system_file.h"

namespace quillbax::wine {
namespace {

namespace fs = std::filesystem;

// What a lookup found, in words: "prefix FOLDER", "nothing there (ERRNO)" or "not a prefix".
std::string Found(const PrefixLookup& lookup) {
  if (const auto* prefix = std::get_if<PrefixFolder>(&lookup)) return "prefix " + prefix->folder;
  if (const auto* nothing = std::get_if<NothingThere>(&lookup)) {
    return "nothing there (" + std::to_string(nothing->error) + ")";
  }
  return "not a prefix";
}

TEST(PrefixFolderTest, FindsTheNearestFolderThatHoldsASystemReg) {
  ScopedTempDir dir;
  const std::string root = dir.path().string();
  const fs::path prefix = dir.path() / "prefix";
  fs::create_directories(prefix / "dosdevices");
  fs::create_directories(prefix / "drive_c" / "Games" / "Quillbax");
  fs::create_directory_symlink("../drive_c", prefix / "dosdevices" / "c:");
  std::ofstream(prefix / "system.reg") << "WINE REGISTRY Version 2\n";
  std::ofstream(prefix / "drive_c" / "Games" / "Quillbax" / "quillbax.exe") << "MZ";
  fs::create_directories(prefix / "drive_c" / "inner" / "deeper");
  std::ofstream(prefix / "drive_c" / "inner" / "system.reg") << "WINE REGISTRY Version 2\n";
  fs::create_directories(dir.path() / "plain" / "sub");
  fs::create_directories(dir.path() / "fake" / "system.reg");
  const fs::path outside_link = dir.path() / "link-to-prefix";
  fs::create_directory_symlink(prefix, outside_link);

  struct Case {
    const char* name;
    std::string path;
    std::string found;
  };
  const Case cases[] = {
      {"the prefix", root + "/prefix", "prefix " + root + "/prefix"},
      {"the prefix, separators after it", root + "/prefix//", "prefix " + root + "/prefix"},
      {"a folder in it", root + "/prefix/drive_c/Games", "prefix " + root + "/prefix"},
      {"the game's file in it", root + "/prefix/drive_c/Games/Quillbax/quillbax.exe",
       "prefix " + root + "/prefix"},
      {"its system.reg", root + "/prefix/system.reg", "prefix " + root + "/prefix"},
      // Taken as written: the drive's link leads back to its prefix, and a link to the prefix
      // is the prefix by its own name.
      {"through the drive's link", root + "/prefix/dosdevices/c:/Games",
       "prefix " + root + "/prefix"},
      {"a link to the prefix", outside_link.string(), "prefix " + outside_link.string()},
      {"a prefix inside a prefix", root + "/prefix/drive_c/inner/deeper",
       "prefix " + root + "/prefix/drive_c/inner"},
      {"a folder in no prefix", root + "/plain/sub", "not a prefix"},
      {"a system.reg that is a folder", root + "/fake", "not a prefix"},
      {"nothing there", root + "/missing/sub", "nothing there (" + std::to_string(ENOENT) + ")"},
      {"below a file", root + "/prefix/system.reg/x",
       "nothing there (" + std::to_string(ENOTDIR) + ")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Found(FindPrefixFolder(c.path)), c.found);
  }
}

}  // namespace
}  // namespace quillbax::wine
