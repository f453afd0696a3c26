// A hive mapped for reading, and what happens when another program cuts it short meanwhile.
#include "platform/mapped_file-posix.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/handles-posix.h"

namespace quillbax {
namespace {

const std::size_t kPage = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));

// A file of `size` bytes, 'a' to 'z' over and over, open for reading and writing and already
// unlinked.
struct FileOf {
  explicit FileOf(std::size_t size) {
    char name[] = "/tmp/quillbax-mapped.XXXXXX";
    fd.Reset(::mkstemp(name));
    ::unlink(name);
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + i % 26);
    EXPECT_EQ(::write(fd.get(), bytes.data(), size), static_cast<ssize_t>(size));
  }
  int get() const { return fd.get(); }
  UniqueFd fd;
};

// Every byte of `text`, summed: reads each page.
unsigned long ReadAll(std::string_view text) {
  const volatile char* bytes = text.data();
  unsigned long sum = 0;
  for (std::size_t i = 0; i < text.size(); ++i) sum += static_cast<unsigned char>(bytes[i]);
  return sum;
}

TEST(MappedFile, HoldsTheFilesBytes) {
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, kPage, 3 * kPage + 7}) {
    const FileOf fd(size);
    const std::optional<MappedFile> mapped = MappedFile::Map(fd.get(), size);
    ASSERT_TRUE(mapped) << size;
    ASSERT_EQ(mapped->text().size(), size);
    std::string expected(size, '\0');
    for (std::size_t i = 0; i < size; ++i) expected[i] = static_cast<char>('a' + i % 26);
    EXPECT_EQ(mapped->text(), expected) << size;
    const ZeroFillOnCut watch(mapped->text());
    ReadAll(mapped->text());
    EXPECT_FALSE(watch.cut()) << size;
  }
}

TEST(MappedFile, PagesCutOffReadAsZerosWhileWatched) {
  const FileOf fd(4 * kPage);
  const std::optional<MappedFile> mapped = MappedFile::Map(fd.get(), 4 * kPage);
  ASSERT_TRUE(mapped);
  const std::string_view text = mapped->text();
  ASSERT_EQ(::ftruncate(fd.get(), static_cast<off_t>(kPage + 10)), 0);

  const ZeroFillOnCut watch(text);
  EXPECT_EQ(text[kPage + 9], static_cast<char>('a' + (kPage + 9) % 26));  // still the file's
  EXPECT_EQ(text[kPage + 10], '\0');     // past the end, on the file's last page
  EXPECT_EQ(text[2 * kPage + 1], '\0');  // a page the file no longer reaches
  EXPECT_EQ(text[4 * kPage - 1], '\0');
  EXPECT_TRUE(watch.cut());
  EXPECT_EQ(text[0], 'a');
}

// One watch at a time: a second, while the first is on, watches nothing (its caller reads the
// file instead), and ending it leaves the first watching.
TEST(MappedFile, ASecondWatchLeavesTheFirstWatching) {
  const FileOf fd(4 * kPage);
  const std::optional<MappedFile> mapped = MappedFile::Map(fd.get(), 4 * kPage);
  ASSERT_TRUE(mapped);
  const ZeroFillOnCut watch(mapped->text());
  ASSERT_TRUE(watch.watching());
  {
    const ZeroFillOnCut second(mapped->text());
    EXPECT_FALSE(second.watching());
    EXPECT_FALSE(second.cut());
  }
  ASSERT_EQ(::ftruncate(fd.get(), 0), 0);
  EXPECT_EQ(mapped->text()[2 * kPage], '\0');
  EXPECT_TRUE(watch.cut());
}

// The watch is for its own mapping, and for its own time: every other SIGBUS ends the program
// as it would have.
TEST(MappedFileDeathTest, OtherFaultsStillEndTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto read_cut_page = [](bool watch_this, bool watch_other) {
    const FileOf fd(2 * kPage);
    const FileOf other_fd(2 * kPage);
    const std::optional<MappedFile> mapped = MappedFile::Map(fd.get(), 2 * kPage);
    const std::optional<MappedFile> other = MappedFile::Map(other_fd.get(), 2 * kPage);
    if (::ftruncate(fd.get(), 0) != 0) std::abort();
    std::optional<ZeroFillOnCut> watch;
    if (watch_this) watch.emplace(mapped->text());
    if (watch_other) watch.emplace(other->text());
    ReadAll(mapped->text());
    std::exit(watch && watch->cut() ? 3 : 0);
  };
  EXPECT_EXIT(read_cut_page(true, false), testing::ExitedWithCode(3), "");
  EXPECT_EXIT(read_cut_page(false, true), testing::KilledBySignal(SIGBUS), "");
  EXPECT_EXIT(read_cut_page(false, false), testing::KilledBySignal(SIGBUS), "");
  EXPECT_EXIT(
      {
        const FileOf fd(2 * kPage);
        const std::optional<MappedFile> mapped = MappedFile::Map(fd.get(), 2 * kPage);
        { const ZeroFillOnCut ended(mapped->text()); }
        if (::ftruncate(fd.get(), 0) != 0) std::abort();
        ReadAll(mapped->text());
        std::exit(0);
      },
      testing::KilledBySignal(SIGBUS), "");
  EXPECT_EXIT(
      {
        const FileOf fd(kPage);
        const std::optional<MappedFile> mapped = MappedFile::Map(fd.get(), kPage);
        const ZeroFillOnCut watch(mapped->text());
        ::raise(SIGBUS);  // sent, not a fault of the mapping
        std::exit(0);
      },
      testing::KilledBySignal(SIGBUS), "");
}

}  // namespace
}  // namespace quillbax
