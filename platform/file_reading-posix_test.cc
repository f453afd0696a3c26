// The bounded reading of files from outside: regular files only, opened without blocking, up to
// a size cap.
#include "platform/file_reading-posix.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "test/temp_folder.h"

namespace quillbax {
namespace {

namespace fs = std::filesystem;

TEST(SettingsFile, ReadsOnlyRegularFilesWithinTheCap) {
  const ScopedTempDir folder_dir;
  const std::string folder = folder_dir.path().string();
  const std::string regular = folder + "/regular";
  WriteTextFile(regular, "game:\n  prefix: /x\n");
  const std::string at_cap = folder + "/at-cap";
  WriteTextFile(at_cap, std::string(kMaxWholeFileSize, 'x'));
  const std::string over_cap = folder + "/over-cap";
  WriteTextFile(over_cap, "");
  fs::resize_file(over_cap, kMaxWholeFileSize + 1);
  const std::string fifo = folder + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // nobody writes it: opening must not wait
  const std::string zero = folder + "/zero";
  fs::create_symlink("/dev/zero", zero);
  const std::string loop = folder + "/loop";
  fs::create_symlink("loop", loop);

  EXPECT_EQ(ReadWholeFile(regular), "game:\n  prefix: /x\n");
  EXPECT_EQ(ReadWholeFile(at_cap).value_or("").size(), kMaxWholeFileSize);
  for (const std::string& refused : {over_cap, fifo, zero, loop, folder, folder + "/missing"}) {
    SCOPED_TRACE(refused);
    EXPECT_FALSE(ReadWholeFile(refused));
  }
}

// What stops a reading in pieces, for each kind of thing a path can lead to, and what was
// handed out before it stopped.
TEST(ReadFileInPieces, StopsWhereTheFileOrItsBoundEnds) {
  const ScopedTempDir folder_dir;
  const std::string folder = folder_dir.path().string();
  std::string several_pieces(200'000, '\0');  // more than one read, not a whole number of them
  for (std::size_t i = 0; i < several_pieces.size(); ++i) {
    several_pieces[i] = static_cast<char>('a' + i % 23);
  }
  WriteTextFile(folder + "/several-pieces", several_pieces);
  WriteTextFile(folder + "/empty", "");
  WriteTextFile(folder + "/abc", "abc");
  const std::string fifo = folder + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // nobody writes it: opening must not wait
  std::filesystem::create_symlink("loop", folder + "/loop");
  using Why = ReadStop::Why;
  const struct {
    const char* name;
    std::string path;
    std::uint64_t most;
    ReadStop stop;
    std::optional<std::string> read;  // what was handed out, in order; nothing: not known here
  } cases[] = {
      {"a file of several pieces",
       folder + "/several-pieces",
       several_pieces.size(),
       {Why::kDone},
       several_pieces},
      {"an empty file", folder + "/empty", 0, {Why::kDone}, ""},
      {"a file as long as the bound", folder + "/abc", 3, {Why::kDone}, "abc"},
      {"a file whose size is past the bound", folder + "/abc", 2, {Why::kPastBound}, ""},
      // Its size says 0: the bound holds by what is read.
      {"a file in /proc, read whole", "/proc/self/status", 1 << 20, {Why::kDone}, std::nullopt},
      {"a file in /proc, past the bound", "/proc/self/status", 100, {Why::kPastBound}, ""},
      {"a FIFO", fifo, 100, {Why::kNotRegularFile}, ""},
      {"a folder", folder, 100, {Why::kNotRegularFile}, ""},
      {"a missing file", folder + "/missing", 100, {Why::kSystemError, ENOENT}, ""},
      {"links in a loop", folder + "/loop", 100, {Why::kSystemError, ELOOP}, ""},
      // A regular file whose first byte, address 0 of this process, cannot be read.
      {"a read that fails", "/proc/self/mem", 100, {Why::kSystemError, EIO}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string read;
    EXPECT_EQ(ReadFileInPieces(c.path, c.most,
                               [&read](std::span<const char> piece) {
                                 EXPECT_FALSE(piece.empty());
                                 read.append(piece.data(), piece.size());
                               }),
              c.stop);
    EXPECT_LE(read.size(), c.most);
    if (c.read) {
      EXPECT_EQ(read, *c.read);
    } else {
      EXPECT_FALSE(read.empty());
    }
  }
}

// The size the file gave when it was opened bounds nothing: what another program adds while it
// is read is read too, up to the bound, and no byte past the bound is handed out.
TEST(FileInPieces, ReadsWhatTheFileGrowsByUpToTheBound) {
  const ScopedTempDir folder;
  const std::string path = folder.path().string() + "/growing";
  for (const std::uint64_t most : {std::uint64_t{6}, std::uint64_t{5}}) {
    SCOPED_TRACE(most);
    WriteTextFile(path, "abc");
    FileInPieces file(path, most);
    ASSERT_EQ(file.stop(), std::nullopt);
    EXPECT_EQ(file.size(), 3u);
    std::ofstream(path, std::ios::binary | std::ios::app) << "def";
    std::array<char, 64> buffer;
    std::string read;
    std::ptrdiff_t n;
    while ((n = file.Read(buffer)) > 0) read.append(buffer.data(), static_cast<std::size_t>(n));
    if (most == 6) {
      EXPECT_EQ(n, 0);
      EXPECT_EQ(read, "abcdef");
      EXPECT_EQ(file.stop(), ReadStop{ReadStop::Why::kDone});
    } else {
      EXPECT_EQ(n, -1);
      EXPECT_EQ(read, "");
      EXPECT_EQ(file.stop(), ReadStop{ReadStop::Why::kPastBound});
      EXPECT_EQ(file.Read(buffer), -1);  // and stays stopped
    }
    EXPECT_EQ(file.bytes_read(), read.size());
  }
}

}  // namespace
}  // namespace quillbax
