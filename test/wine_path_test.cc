// Windows paths resolved in a prefix laid out as Wine lays one out.
#include "wine_prefix/wine_path.h"

#include <gtest/gtest.h>

#include "patch/patch_table.h"
#include "patch/patcher.h"
#include "platform/target_file-posix.h"
#include "test/expected.h"
#include "test/system_file.h"

namespace quillbax {
namespace {

namespace fs = std::filesystem;

class WinePathTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(prefix_ / "dosdevices");
    fs::create_directories(prefix_ / "drive_c" / "Program Files (x86)" / "Quillbax");
    fs::create_directories(prefix_ / "drive_c" / u8"Игры" / u8"Квилл Шоу");
    // The link's target is relative to the folder that holds the link, so ../drive_c leads from
    // dosdevices back to the prefix's drive_c.
    fs::create_directory_symlink("../drive_c", prefix_ / "dosdevices" / "c:");
    WriteWholeFile(game_, StandInProgram(expected::kMinSize));
    WriteWholeFile(prefix_ / "drive_c" / u8"Игры" / u8"Квилл Шоу" / "quillbax.exe",
                   StandInProgram(expected::kMinSize));
  }

  // Expected paths go through the dosdevices link, not drive_c, because the comparison is of text:
  // the same file named by way of drive_c would fail it.
  std::string C(const std::string& rest) { return (prefix_ / "dosdevices" / "c:").string() + rest; }

  // Must stay declared before prefix_ and game_, as members are initialized in declaration order
  // and each of those is built from the one before.
  ScopedTempDir dir_;
  fs::path prefix_ = dir_.path() / "prefix";
  fs::path game_ = prefix_ / "drive_c" / "Program Files (x86)" / "Quillbax" / "QuillBax.EXE";
};

TEST_F(WinePathTest, ResolvesAsWineWould) {
  struct Case {
    const char* name;
    std::u16string path;
    // nothing: the path must not resolve
    std::optional<std::string> host;
  };
  const Case cases[] = {
      {"AsWritten", u"C:\\Program Files (x86)\\Quillbax\\QuillBax.EXE",
       C("/Program Files (x86)/Quillbax/QuillBax.EXE")},
      {"OtherCase", u"c:\\PROGRAM FILES (X86)\\quillbax\\quillbax.exe",
       C("/Program Files (x86)/Quillbax/QuillBax.EXE")},
      {"CyrillicOtherCase", u"C:\\ИГРЫ\\квилл шоу\\QUILLBAX.EXE",
       C(reinterpret_cast<const char*>(u8"/Игры/Квилл Шоу/quillbax.exe"))},
      {"ForwardSlashesAndDots", u"C:/Program Files (x86)/./Other/../Quillbax//QuillBax.EXE",
       C("/Program Files (x86)/Quillbax/QuillBax.EXE")},
      {"DotsNeverLeaveTheDrive", u"C:\\..\\..\\Program Files (x86)", C("/Program Files (x86)")},
      {"LongPathPrefix", u"\\\\?\\C:\\Program Files (x86)", C("/Program Files (x86)")},
      {"MissingKeptAsWritten", u"C:\\Games\\Quillbax\\quillbax.exe",
       C("/Games/Quillbax/quillbax.exe")},
      {"NoSuchDrive", u"D:\\Quillbax\\quillbax.exe", {}},
      {"Relative", u"Quillbax\\quillbax.exe", {}},
      {"DriveRelative", u"C:quillbax.exe", {}},
      {"Unc", u"\\\\server\\share\\quillbax.exe", {}},
      {"Quoted", u"\"C:\\Program Files (x86)\\Quillbax\\QuillBax.EXE\"", {}},
      {"EnvironmentReference", u"%ProgramFiles%\\Quillbax\\QuillBax.EXE", {}},
      {"Wildcard", u"C:\\Program Files (x86)\\Quillbax\\*.exe", {}},
      {"UnpairedSurrogate", u"C:\\\xD800.exe", {}},
      {"Empty", u"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(wine::ResolveWinePath(prefix_.string(), c.path), c.host);
  }
}

TEST_F(WinePathTest, PatchesTheFileThePathNamesInAnyCase) {
  GamePath path;
  path.Assign(u"C:\\program files (x86)\\QUILLBAX\\quillbax.exe");
  WineTargetFile file(prefix_.string());
  EXPECT_EQ(ApplyPatch(file, path), Outcome::kPatched);
  // The path differs from the stored name in case only, so finding the colon at the first patch
  // offset of game_ shows that the patch reached the existing file.
  EXPECT_EQ(ReadWholeFile(game_)[expected::kOffsets[0]], std::byte{':'});
}

// The prefix links only c:, so a path on D: has no host path to open, and the patcher must report
// that as an outcome.
TEST_F(WinePathTest, UnresolvablePathIsNotOpenable) {
  GamePath path;
  path.Assign(u"D:\\quillbax.exe");
  WineTargetFile file(prefix_.string());
  EXPECT_EQ(ApplyPatch(file, path), Outcome::kNotOpenable);
}

}  // namespace
}  // namespace quillbax
