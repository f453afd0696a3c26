// The patch on real files in a fresh folder, through the platform's own file layer.
#include <gtest/gtest.h>

#include <string>

#include "patch/patch_table.h"
#include "test/case_name.h"
#include "test/expected.h"
#include "test/system_file.h"

namespace quillbax {
namespace {

using quillbax::PrintTo;

// Offsets at which `after` differs from `before`; sizes must match.
std::vector<std::size_t> Differences(const std::vector<std::byte>& before,
                                     const std::vector<std::byte>& after) {
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
    if (before[i] != after[i]) at.push_back(i);
  }
  return at;
}

std::vector<std::size_t> PatchedBytes() {
  std::vector<std::size_t> at;
  for (const std::uint32_t offset : expected::kOffsets) {
    for (std::size_t i = 0; i < expected::kPayload.size(); ++i) at.push_back(offset + i);
  }
  return at;
}

class FileTest : public testing::Test {
 protected:
  ScopedTempDir dir_;
  std::filesystem::path game_ = dir_.path() / "quillbax.exe";
};

TEST_F(FileTest, PatchChangesOnlyTheNineRangesAndKeepsTheLength) {
  for (const std::size_t size :
       {std::size_t{expected::kMinSize}, std::size_t{expected::kMinSize + 300000}}) {
    SCOPED_TRACE(size);
    const std::vector<std::byte> before = StandInProgram(size);
    WriteWholeFile(game_, before);

    ASSERT_EQ(ApplyPatchToSystemFile(game_), Outcome::kPatched);

    const std::vector<std::byte> after = ReadWholeFile(game_);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(Differences(before, after), PatchedBytes());
    for (const std::uint32_t offset : expected::kOffsets) {
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(&after[offset]), 9), expected::kPayload);
    }
  }
}

TEST_F(FileTest, SecondPatchLeavesTheFileByteForByte) {
  WriteWholeFile(game_, StandInProgram(expected::kMinSize + 10));
  ASSERT_EQ(ApplyPatchToSystemFile(game_), Outcome::kPatched);
  const std::vector<std::byte> once = ReadWholeFile(game_);
  ASSERT_EQ(ApplyPatchToSystemFile(game_), Outcome::kPatched);
  EXPECT_EQ(ReadWholeFile(game_), once);
}

TEST_F(FileTest, PathWithCyrillicAndBlanksOpens) {
  const std::filesystem::path folder = dir_.path() / u8"Квилл Шоу (игра)";
  std::filesystem::create_directories(folder);
  const std::filesystem::path game = folder / u8"квилл.exe";
  WriteWholeFile(game, StandInProgram(expected::kMinSize));
  EXPECT_EQ(ApplyPatchToSystemFile(game), Outcome::kPatched);
}

struct RefusedCase {
  const char* name;
  std::size_t size;   // of the file written at the target
  const char* start;  // its first two bytes; empty: no file is written
  bool directory;     // a folder stands where the file should be
  Outcome outcome;
};

const RefusedCase kRefused[] = {
    {"Missing", 0, "", false, Outcome::kNotOpenable},
    {"Directory", 0, "", true, Outcome::kNotOpenable},
    {"Empty", 0, "MZ", false, Outcome::kUnsupportedTarget},
    {"OneByteShort", expected::kMinSize - 1, "MZ", false, Outcome::kUnsupportedTarget},
    {"Foreign", expected::kMinSize + 50, "PK", false, Outcome::kUnsupportedTarget},
};

class RefusedFileTest : public FileTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedFileTest, LeavesTheTargetAsItWas) {
  const RefusedCase& c = GetParam();
  std::vector<std::byte> before;
  if (c.directory) {
    std::filesystem::create_directory(game_);
  } else if (*c.start) {
    before = StandInProgram(c.size);
    if (before.size() >= 2) before[0] = std::byte(c.start[0]), before[1] = std::byte(c.start[1]);
    WriteWholeFile(game_, before);
  }

  EXPECT_EQ(ApplyPatchToSystemFile(game_), c.outcome);

  if (c.directory) {
    EXPECT_TRUE(std::filesystem::is_empty(game_));
  } else if (*c.start) {
    EXPECT_EQ(ReadWholeFile(game_), before);
  } else {
    EXPECT_FALSE(std::filesystem::exists(game_)) << "a missing target is never created";
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, RefusedFileTest, testing::ValuesIn(kRefused), CaseName());

}  // namespace
}  // namespace quillbax
