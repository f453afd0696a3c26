#include "patch/patcher.h"

#include <gtest/gtest.h>

#include <string>

#include "patch/patch_table.h"
#include "test/case_name.h"
#include "test/expected.h"
#include "test/fakes.h"

namespace quillbax {
namespace {

using quillbax::PrintTo;

// A stand-in for the game's program file: "MZ", then a filler that differs at every byte.
std::vector<std::byte> ProgramFile(std::uint64_t size) {
  std::vector<std::byte> bytes(static_cast<std::size_t>(size));
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::byte>(i * 7 + 3);
  if (size >= 2) bytes[0] = std::byte{'M'}, bytes[1] = std::byte{'Z'};
  return bytes;
}

GamePath Path(std::u16string_view text) {
  GamePath path;
  path.Assign(text);
  return path;
}

TEST(ApplyPatchTest, WritesThePayloadAtEachOffsetInOrderAndNothingElse) {
  FakeTargetFile file;
  file.contents = ProgramFile(expected::kMinSize + 100);
  const std::vector<std::byte> before = file.contents;

  ASSERT_EQ(ApplyPatch(file, Path(u"C:\\q.exe")), Outcome::kPatched);

  std::vector<std::pair<std::uint64_t, std::size_t>> expected_writes;
  for (const std::uint32_t offset :
       {1206509, 1206533, 1206557, 1206581, 1206605, 1206629, 1206653, 1206677, 1206701}) {
    expected_writes.emplace_back(offset, 9);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&file.contents[offset]), 9), ":/QUILL/M");
  }
  EXPECT_EQ(file.writes, expected_writes);
  EXPECT_EQ(file.bytes_read, 2u) << "only the two check bytes are read";
  EXPECT_EQ(file.contents.size(), before.size());
  std::size_t changed = 0;
  for (std::size_t i = 0; i < before.size(); ++i) changed += before[i] != file.contents[i];
  EXPECT_EQ(changed, 81u);
  EXPECT_EQ(file.commits, 1);
  EXPECT_FALSE(file.open);
}

TEST(ApplyPatchTest, TargetOfExactlyTheNeededLengthIsPatchedWithoutGrowing) {
  FakeTargetFile file;
  file.contents = ProgramFile(expected::kMinSize);
  EXPECT_EQ(ApplyPatch(file, Path(u"C:\\q.exe")), Outcome::kPatched);
  EXPECT_EQ(file.contents.size(), expected::kMinSize);
}

TEST(ApplyPatchTest, OpensThePathAsGiven) {
  FakeTargetFile file;
  file.contents = ProgramFile(expected::kMinSize);
  ApplyPatch(file, Path(u"\"%ProgramFiles%\\q.exe\""));
  EXPECT_EQ(file.opened_path, u"\"%ProgramFiles%\\q.exe\"");
}

struct RefusedTargetCase {
  const char* name;
  std::u16string path;
  bool exists;
  bool regular;
  std::vector<std::byte> contents;
  Outcome outcome;
};

std::vector<std::byte> WithStart(std::vector<std::byte> bytes, char a, char b) {
  bytes[0] = std::byte(a), bytes[1] = std::byte(b);
  return bytes;
}

const RefusedTargetCase kRefusedTargets[] = {
    {"EmptyPath", u"", true, true, ProgramFile(expected::kMinSize), Outcome::kNotOpenable},
    {"Missing", u"C:\\q.exe", false, true, {}, Outcome::kNotOpenable},
    {"NotARegularFile", u"C:\\q.exe", true, false, ProgramFile(expected::kMinSize),
     Outcome::kUnsupportedTarget},
    {"OneByteShort", u"C:\\q.exe", true, true, ProgramFile(expected::kMinSize - 1),
     Outcome::kUnsupportedTarget},
    {"EmptyFile", u"C:\\q.exe", true, true, {}, Outcome::kUnsupportedTarget},
    {"NotAnExecutable", u"C:\\q.exe", true, true,
     WithStart(ProgramFile(expected::kMinSize), 'P', 'K'), Outcome::kUnsupportedTarget},
    {"ByteSwappedMagic", u"C:\\q.exe", true, true,
     WithStart(ProgramFile(expected::kMinSize), 'Z', 'M'), Outcome::kUnsupportedTarget},
};

class RefusedTargetTest : public testing::TestWithParam<RefusedTargetCase> {};

TEST_P(RefusedTargetTest, NothingIsWrittenAndTheFileIsClosed) {
  const RefusedTargetCase& c = GetParam();
  FakeTargetFile file;
  file.exists = c.exists;
  file.regular = c.regular;
  file.contents = c.contents;

  EXPECT_EQ(ApplyPatch(file, Path(c.path)), c.outcome);
  EXPECT_TRUE(file.writes.empty());
  EXPECT_EQ(file.contents, c.contents);
  EXPECT_FALSE(file.open);
}

INSTANTIATE_TEST_SUITE_P(ApplyPatch, RefusedTargetTest, testing::ValuesIn(kRefusedTargets),
                         CaseName());

TEST(ApplyPatchTest, EmptyPathIsNeverHandedToTheSystem) {
  FakeTargetFile file;
  EXPECT_EQ(ApplyPatch(file, Path(u"")), Outcome::kNotOpenable);
  EXPECT_EQ(file.opens, 0);
}

// A file of the release's length whose first bytes cannot be read (a disk error) is not taken
// for another version: the read failed, and nothing is written.
TEST(ApplyPatchTest, UnreadableCheckBytesAreAReadFailureAndWriteNothing) {
  FakeTargetFile file;
  file.contents = ProgramFile(expected::kMinSize);
  file.read_fails = true;
  EXPECT_EQ(ApplyPatch(file, Path(u"C:\\q.exe")), Outcome::kReadFailed);
  EXPECT_TRUE(file.writes.empty());
  EXPECT_FALSE(file.open);
  EXPECT_EQ(file.commits, 0);
}

std::vector<std::byte> Patched(std::vector<std::byte> bytes) {
  for (const std::uint32_t offset : expected::kOffsets) {
    std::copy(expected::kPayload.begin(), expected::kPayload.end(),
              reinterpret_cast<char*>(bytes.data()) + offset);
  }
  return bytes;
}

TEST(InspectTargetTest, TellsEachStateWithoutWriting) {
  struct Case {
    const char* name;
    bool exists;
    std::vector<std::byte> contents;
    std::optional<int> failing_read;  // 0: the check bytes; 1 to 9: a range
    TargetState state;
  };
  const std::vector<std::byte> fresh = ProgramFile(expected::kMinSize);
  std::vector<std::byte> one_range = fresh;
  std::copy(expected::kPayload.begin(), expected::kPayload.end(),
            reinterpret_cast<char*>(one_range.data()) + expected::kOffsets[4]);
  const Case cases[] = {
      {"missing", false, fresh, std::nullopt, TargetState::kNotOpenable},
      {"too short", true, ProgramFile(expected::kMinSize - 1), std::nullopt,
       TargetState::kUnsupported},
      {"not a program", true, WithStart(fresh, 'P', 'K'), std::nullopt, TargetState::kUnsupported},
      {"not patched", true, fresh, std::nullopt, TargetState::kNotPatched},
      {"one range patched", true, one_range, std::nullopt, TargetState::kNotPatched},
      {"patched", true, Patched(fresh), std::nullopt, TargetState::kPatched},
      {"check bytes unreadable", true, fresh, 0, TargetState::kUnreadable},
      {"last range unreadable", true, Patched(fresh), 9, TargetState::kUnreadable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeTargetFile file;
    file.exists = c.exists;
    file.contents = c.contents;
    file.failing_read = c.failing_read;
    EXPECT_EQ(InspectTarget(file, Path(u"C:\\q.exe")), c.state);
    EXPECT_TRUE(file.writes.empty());
    EXPECT_FALSE(file.open);
  }
}

TEST(ApplyPatchTest, AnyFailedWriteOrCommitIsReported) {
  struct Fault {
    const char* name;
    std::optional<int> failing_write;
    bool commit_fails;
    std::size_t writes_tried;
  };
  for (const Fault& fault : {Fault{"FirstWrite", 0, false, 1}, Fault{"MiddleWrite", 4, false, 5},
                             Fault{"LastWrite", 8, false, 9}, Fault{"Commit", {}, true, 9}}) {
    SCOPED_TRACE(fault.name);
    FakeTargetFile file;
    file.contents = ProgramFile(expected::kMinSize);
    file.failing_write = fault.failing_write;
    file.commit_fails = fault.commit_fails;

    EXPECT_EQ(ApplyPatch(file, Path(u"C:\\q.exe")), Outcome::kWriteFailed);
    EXPECT_EQ(file.writes.size(), fault.writes_tried) << "no write after the first failure";
    EXPECT_FALSE(file.open);
  }
}

// The registered path is opened only when it is a full one: a relative path would be looked up
// against the current folder, which is the system folder for an elevated program.
TEST(IsFullWindowsPathTest, OnlyPathsThatNameOneFileWhateverTheCurrentFolder) {
  struct Case {
    const char* name;
    std::u16string_view path;
    bool full;
  };
  const Case cases[] = {
      {"drive and root", u"C:\\Games\\quillbax.exe", true},
      {"lower-case drive, forward slash", u"d:/quillbax.exe", true},
      {"network share", u"\\\\server\\games\\quillbax.exe", true},
      {"network share, forward slashes", u"//server/games/quillbax.exe", true},
      {"device path", u"\\\\?\\C:\\Games\\quillbax.exe", true},
      {"device namespace", u"\\\\.\\C:\\Games\\quillbax.exe", true},
      {"bare name", u"quillbax.exe", false},
      {"relative folder", u"Games\\quillbax.exe", false},
      {"dot folder", u".\\quillbax.exe", false},
      {"root of the current drive", u"\\Games\\quillbax.exe", false},
      {"current folder of a drive", u"C:quillbax.exe", false},
      {"drive alone", u"C:", false},
      {"quoted", u"\"C:\\Games\\quillbax.exe\"", false},
      {"%-reference first", u"%ProgramFiles%\\quillbax.exe", false},
      {"three separators", u"\\\\\\server\\quillbax.exe", false},
      {"digit as drive", u"1:\\quillbax.exe", false},
      {"empty", u"", false},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(IsFullWindowsPath(row.path), row.full);
  }
}

}  // namespace
}  // namespace quillbax
