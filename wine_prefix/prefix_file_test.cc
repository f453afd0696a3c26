// The file Wine would open for a game path, opened as the patch opens it, and why a path that
// leads to no file is refused.
#include "wine_prefix/prefix_file.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <string>

#include "patch/game_path.h"
#include "test/stand_in_prefix.h"
#include "test/system_file.h"

namespace quillbax {
namespace {

namespace fs = std::filesystem;

class WineTargetFileTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(prefix_.drive_c() / "Games");
    fs::create_directories(prefix_.drive_c() / "Twice");
    WriteWholeFile(game_, StandInProgram(64));
    WriteWholeFile(prefix_.drive_c() / "Twice" / "q.exe", StandInProgram(8));
    WriteWholeFile(prefix_.drive_c() / "Twice" / "Q.EXE", StandInProgram(8));
  }

  static GamePath Path(std::u16string_view text) {
    GamePath path;
    path.Assign(text);
    return path;
  }

  ScopedTempDir dir_;
  StandInPrefix prefix_{dir_.path() / "prefix"};
  fs::path game_ = prefix_.drive_c() / "Games" / "Quillbax.exe";
};

TEST_F(WineTargetFileTest, OpensTheFileWineOpensForThePath) {
  WineTargetFile file(prefix_.path().string());
  EXPECT_EQ(file.prefix(), prefix_.path().string());
  // What an open before it found is forgotten: its fault and its refusal are not this one's.
  ASSERT_FALSE(file.Open(Path(u"q:\\quillbax.exe")));
  ASSERT_TRUE(file.refusal().has_value());
  ASSERT_TRUE(file.Open(Path(u"c:\\GAMES\\quillbax.EXE")));
  EXPECT_EQ(file.refusal(), std::nullopt);
  EXPECT_EQ(file.game_path(), u"c:\\GAMES\\quillbax.EXE");
  EXPECT_EQ(file.host_path(), (prefix_.drive_link() / "Games" / "Quillbax.exe").string());
  EXPECT_EQ(file.fault(), std::nullopt);
  EXPECT_EQ(file.RegularFileSize(), 64u);
}

// Each reason Wine has not to open a path, as the file reports it; nothing is opened.
TEST_F(WineTargetFileTest, RefusesAPathThatLeadsToNoFile) {
  struct Case {
    const char* name;
    std::u16string path;
    wine::PathRefusal refusal;
  };
  const Case cases[] = {
      {"a relative path", u"Games\\Quillbax.exe", wine::PathRefusal::kNoDrive},
      {"a drive the prefix lacks", u"D:\\Games\\Quillbax.exe", wine::PathRefusal::kMissingDrive},
      {"a folder's path", u"C:\\Games\\", wine::PathRefusal::kNamesNoFile},
      {"a character no name holds", u"C:\\Games\\Quill|bax.exe",
       wine::PathRefusal::kInvalidCharacter},
      {"not Unicode", u"C:\\Games\\\xD800.exe", wine::PathRefusal::kNotUnicode},
      {"names that differ in case only", u"C:\\Twice\\q.Exe", wine::PathRefusal::kAmbiguousCase},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WineTargetFile file(prefix_.path().string());
    EXPECT_FALSE(file.Open(Path(c.path)));
    EXPECT_EQ(file.fault(), (PosixTargetFile::Fault{PosixTargetFile::Problem::kUnresolved}));
    EXPECT_EQ(file.refusal(), c.refusal);
    EXPECT_EQ(file.game_path(), c.path);
    EXPECT_EQ(file.RegularFileSize(), std::nullopt);
  }

  WineTargetFile no_prefix("");
  EXPECT_FALSE(no_prefix.Open(Path(u"C:\\Games\\Quillbax.exe")));
  EXPECT_EQ(no_prefix.fault(), (PosixTargetFile::Fault{PosixTargetFile::Problem::kUnresolved}));
  EXPECT_EQ(no_prefix.refusal(), wine::PathRefusal::kNoPrefix);
}

// A path that resolves to a file that is not there fails as its open fails, not as refused.
TEST_F(WineTargetFileTest, AMissingFileFailsAsItsOpenFails) {
  WineTargetFile file(prefix_.path().string());
  EXPECT_FALSE(file.Open(Path(u"C:\\Games\\Other.exe")));
  EXPECT_EQ(file.fault(), (PosixTargetFile::Fault{PosixTargetFile::Problem::kSystemError, ENOENT}));
  EXPECT_EQ(file.host_path(), (prefix_.drive_link() / "Games" / "Other.exe").string());
}

TEST_F(WineTargetFileTest, OpenedForReadingAloneItWritesNothing) {
  WineTargetFile file(prefix_.path().string(), PosixTargetFile::Access::kReadOnly);
  ASSERT_TRUE(file.Open(Path(u"C:\\Games\\Quillbax.exe")));
  ASSERT_EQ(file.RegularFileSize(), 64u);
  std::array<std::byte, 2> start;
  ASSERT_TRUE(file.ReadAt(0, start));
  EXPECT_EQ(start[0], std::byte{'M'});
  const std::array<std::byte, 2> bytes = {std::byte{'x'}, std::byte{'y'}};
  EXPECT_FALSE(file.WriteAt(0, bytes));
  file.Close();
  EXPECT_EQ(ReadWholeFile(game_), StandInProgram(64));
}

}  // namespace
}  // namespace quillbax
