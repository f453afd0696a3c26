// A target that another program holds open, as the running game holds its program file.
#include <windows.h>

#include <gtest/gtest.h>

#include "patch/game_path.h"
#include "patch/patch_table.h"
#include "platform/target_file-win32.h"
#include "test/expected.h"
#include "test/system_file.h"

namespace quillbax {
namespace {

TEST(Win32FileTest, FileHeldWithoutWriteSharingIsNotOpenable) {
  ScopedTempDir dir;
  const std::filesystem::path game = dir.path() / "quillbax.exe";
  const std::vector<std::byte> before = StandInProgram(expected::kMinSize);
  WriteWholeFile(game, before);

  for (const DWORD share : {DWORD{0}, DWORD{FILE_SHARE_READ}}) {
    SCOPED_TRACE(share);
    HANDLE holder = CreateFileW(game.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ApplyPatchToSystemFile(game), Outcome::kNotOpenable);
    CloseHandle(holder);
  }
  EXPECT_EQ(ReadWholeFile(game), before);
}

TEST(Win32FileTest, ReaderThatSharesWritingDoesNotStopThePatch) {
  ScopedTempDir dir;
  const std::filesystem::path game = dir.path() / "quillbax.exe";
  WriteWholeFile(game, StandInProgram(expected::kMinSize));
  HANDLE reader = CreateFileW(game.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  EXPECT_EQ(ApplyPatchToSystemFile(game), Outcome::kPatched);
  CloseHandle(reader);
}

// Elevated, the current folder is the system folder: a registered path relative to it must
// never be opened, even where it names a file.
TEST(Win32FileTest, RelativePathIsNotOpenedEvenWhereItNamesAFile) {
  ScopedTempDir dir;
  const std::filesystem::path game = dir.path() / "quillbax.exe";
  const std::vector<std::byte> before = StandInProgram(expected::kMinSize);
  WriteWholeFile(game, before);
  const std::filesystem::path saved = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());

  for (const char16_t* relative : {u"quillbax.exe", u".\\quillbax.exe", u"C:quillbax.exe"}) {
    GamePath path;
    ASSERT_TRUE(path.Assign(relative));
    Win32TargetFile file;
    EXPECT_FALSE(file.Open(path)) << std::filesystem::path(relative).string();
  }
  std::filesystem::current_path(saved);
  EXPECT_EQ(ReadWholeFile(game), before);
}

}  // namespace
}  // namespace quillbax
