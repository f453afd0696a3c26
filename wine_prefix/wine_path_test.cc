// Windows paths resolved in a prefix laid out as Wine lays one out.
#include "wine_prefix/wine_path.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "patch/patch_table.h"
#include "patch/patcher.h"
#include "test/expected.h"
#include "test/stand_in_prefix.h"
#include "test/system_file.h"
#include "text/utf8.h"
#include "wine_prefix/prefix_file.h"

namespace quillbax {
namespace {

namespace fs = std::filesystem;

class WinePathTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(prefix_.drive_c() / "Program Files (x86)" / "Quillbax");
    fs::create_directories(prefix_.drive_c() / u8"Игры" / u8"Квилл Шоу");
    WriteWholeFile(game_, StandInProgram(expected::kMinSize));
    WriteWholeFile(prefix_.drive_c() / u8"Игры" / u8"Квилл Шоу" / "quillbax.exe",
                   StandInProgram(expected::kMinSize));
  }

  std::string C(const std::string& rest) { return prefix_.drive_link().string() + rest; }

  ScopedTempDir dir_;
  StandInPrefix prefix_{dir_.path() / "prefix"};
  fs::path game_ = prefix_.drive_c() / "Program Files (x86)" / "Quillbax" / "QuillBax.EXE";
};

TEST_F(WinePathTest, ResolvesAsWineWould) {
  struct Case {
    const char* name;
    std::u16string path;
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
    EXPECT_EQ(wine::ResolveWinePath(prefix_.path().string(), c.path), c.host);
  }
}

TEST_F(WinePathTest, PatchesTheFileThePathNamesInAnyCase) {
  GamePath path;
  path.Assign(u"C:\\program files (x86)\\QUILLBAX\\quillbax.exe");
  WineTargetFile file(prefix_.path().string());
  EXPECT_EQ(ApplyPatch(file, path), Outcome::kPatched);
  EXPECT_EQ(ReadWholeFile(game_)[expected::kOffsets[0]], std::byte{':'});
}

TEST_F(WinePathTest, UnresolvablePathIsNotOpenable) {
  GamePath path;
  path.Assign(u"D:\\quillbax.exe");
  WineTargetFile file(prefix_.path().string());
  EXPECT_EQ(ApplyPatch(file, path), Outcome::kNotOpenable);
}

// The paths of test/wine_paths/cases.tsv in a prefix laid out as tree.txt says, against what
// Wine 8.0 opened for each (wine_judged asks the installed Wine the same while it runs).
TEST(WinePathCasesTest, OpensWhatWineOpens) {
  const fs::path data = QUILLBAX_WINE_PATHS_DIR;
  ScopedTempDir dir;
  const StandInPrefix prefix(dir.path() / "prefix");
  std::ifstream tree(data / "tree.txt");
  int files = 0;
  for (std::string file; std::getline(tree, file); ++files) {
    const fs::path at = prefix.drive_c() / fs::path(reinterpret_cast<const char8_t*>(file.c_str()));
    fs::create_directories(at.parent_path());
    std::ofstream(at) << file << '\n';
  }
  ASSERT_GT(files, 10);

  std::ifstream cases(data / "cases.tsv");
  int rows = 0;
  for (std::string line; std::getline(cases, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t tab1 = line.find('\t'), tab2 = line.find('\t', tab1 + 1);
    ASSERT_NE(tab2, std::string::npos) << line;
    const std::string name = line.substr(0, tab1);
    const std::string path = line.substr(tab1 + 1, tab2 - tab1 - 1);
    const std::string wine_opens = line.substr(tab2 + 1);
    SCOPED_TRACE(name + ": " + path);
    ++rows;
    const std::optional<std::u16string> windows = Utf8ToUtf16(path);
    ASSERT_TRUE(windows);
    const std::optional<std::string> host = wine::ResolveWinePath(prefix.path().string(), *windows);
    std::string ours = "-";
    if (host) {
      std::ifstream opened(*host);
      if (opened && !std::getline(opened, ours)) ours = "-";
    }
    // Where Wine takes whichever of several names its folder lists first, nothing is opened.
    EXPECT_EQ(ours, wine_opens == "several" ? "-" : wine_opens);
  }
  EXPECT_GT(rows, 50);
}

}  // namespace
}  // namespace quillbax
