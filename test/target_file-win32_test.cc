// A target that another program holds open, as the running game holds its program file.
#include <windows.h>

#include <gtest/gtest.h>

#include "patch/patch_table.h"
#include "test/system_file.h"

namespace quillbax {
namespace {

TEST(Win32FileTest, FileHeldWithoutWriteSharingIsNotOpenable) {
  ScopedTempDir dir;
  const std::filesystem::path game = dir.path() / "quillbax.exe";
  const std::vector<std::byte> before = StandInProgram(kMinTargetSize);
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
  WriteWholeFile(game, StandInProgram(kMinTargetSize));
  HANDLE reader = CreateFileW(game.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(reader, INVALID_HANDLE_VALUE);
  EXPECT_EQ(ApplyPatchToSystemFile(game), Outcome::kPatched);
  CloseHandle(reader);
}

}  // namespace
}  // namespace quillbax
