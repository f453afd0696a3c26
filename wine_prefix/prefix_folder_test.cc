// The Wine prefix a path is, or is inside: the path resolved as the kernel resolves it, then the
// nearest folder at or above it that holds a system.reg.
#include "wine_prefix/prefix_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "test/stand_in_prefix.h"
#include "test/temp_folder.h"

namespace quillbax::wine {
namespace {

namespace fs = std::filesystem;

// What a lookup found, in words: "prefix FOLDER", with ", inside from RESOLVED" where the path
// leads inside it; "not a prefix (RESOLVED)"; "nothing there (ERRNO)".
std::string Found(const PrefixLookup& lookup) {
  if (const auto* prefix = std::get_if<PrefixFolder>(&lookup)) {
    return "prefix " + prefix->folder + (prefix->inside ? ", inside from " + prefix->resolved : "");
  }
  if (const auto* nothing = std::get_if<NothingThere>(&lookup)) {
    return "nothing there (" + std::to_string(nothing->error) + ")";
  }
  return "not a prefix (" + std::get<NotAPrefix>(lookup).resolved + ")";
}

// A prefix as Wine lays one out, with a system.reg and a game on its drive C:.
void MakePrefix(const fs::path& folder) {
  const StandInPrefix prefix(folder);
  prefix.WriteSystemReg("WINE REGISTRY Version 2\n");
  WriteTextFile((prefix.drive_c() / "Games" / "Quillbax" / "quillbax.exe").string(), "MZ");
}

TEST(PrefixFolderTest, FindsThePrefixAtOrAboveTheFolderAsTheKernelResolvesIt) {
  ScopedTempDir dir;
  // Resolved itself, so that the answers, which are resolved, can be written from it.
  const std::string root = fs::canonical(dir.path()).string();
  const std::string first = root + "/compatdata/1234/pfx";
  const std::string second = root + "/compatdata/5678/pfx";
  const std::string game = first + "/drive_c/Games/Quillbax";
  MakePrefix(first);
  MakePrefix(second);
  MakePrefix(first + "/drive_c/inner");
  fs::create_directories(first + "/drive_c/inner/deeper");
  MakePrefix(root + "/home/.wine");
  fs::create_directories(root + "/home/Documents");
  fs::create_directories(root + "/fake/system.reg");
  fs::create_directory_symlink(game, root + "/home/game-folder");
  fs::create_symlink(game + "/quillbax.exe", root + "/home/game-file");
  fs::create_directory_symlink(second, root + "/home/steam");
  fs::create_directory_symlink("loop", root + "/home/loop");

  struct Case {
    const char* name;
    std::string path;
    std::string found;
  };
  const Case cases[] = {
      {"the prefix", first, "prefix " + first},
      {"the prefix, separators after it", first + "//", "prefix " + first},
      {"the prefix, \".\" in its name", root + "/compatdata/./1234//pfx/.", "prefix " + first},
      {"a folder in it", first + "/drive_c/Games",
       "prefix " + first + ", inside from " + first + "/drive_c/Games"},
      {"the game's file in it", game + "/quillbax.exe",
       "prefix " + first + ", inside from " + game + "/quillbax.exe"},
      {"its system.reg", first + "/system.reg",
       "prefix " + first + ", inside from " + first + "/system.reg"},
      // Resolved, the drive's link is drive_c, inside its prefix.
      {"through the drive's link", first + "/dosdevices/c:/Games",
       "prefix " + first + ", inside from " + first + "/drive_c/Games"},
      // ".." is taken after the link before it, as the kernel takes it.
      {"\"..\" out of a prefix into a folder in none", first + "/../../5678",
       "not a prefix (" + root + "/compatdata/5678)"},
      {"\"..\" out of a prefix into another", first + "/../../5678/pfx", "prefix " + second},
      {"\"..\" out of a prefix into the home, in none", root + "/home/.wine/..",
       "not a prefix (" + root + "/home)"},
      {"\"..\" after the drive's link", first + "/dosdevices/c:/..", "prefix " + first},
      {"\"..\" after a link to the game's folder", root + "/home/game-folder/../../..",
       "prefix " + first},
      {"a link to the game's folder", root + "/home/game-folder",
       "prefix " + first + ", inside from " + game},
      {"a link to the game's file", root + "/home/game-file",
       "prefix " + first + ", inside from " + game + "/quillbax.exe"},
      // A link to the prefix is the prefix by its own name, as Wine names the files below it.
      {"a link to a prefix", root + "/home/steam", "prefix " + root + "/home/steam"},
      {"a link to a prefix, separators after it", root + "/home/steam//",
       "prefix " + root + "/home/steam"},
      {"a folder in a prefix inside a prefix", first + "/drive_c/inner/deeper",
       "prefix " + first + "/drive_c/inner, inside from " + first + "/drive_c/inner/deeper"},
      {"a folder in no prefix", root + "/home/Documents",
       "not a prefix (" + root + "/home/Documents)"},
      {"a system.reg that is a folder", root + "/fake", "not a prefix (" + root + "/fake)"},
      {"nothing there", root + "/missing/sub", "nothing there (" + std::to_string(ENOENT) + ")"},
      {"below a file", first + "/system.reg/x", "nothing there (" + std::to_string(ENOTDIR) + ")"},
      {"a link in a loop", root + "/home/loop", "nothing there (" + std::to_string(ELOOP) + ")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Found(FindPrefixFolder(c.path)), c.found);
  }
}

}  // namespace
}  // namespace quillbax::wine
