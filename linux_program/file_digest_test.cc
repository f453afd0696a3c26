// The game file's SHA-256 in --list: as sha256sum prints it, and nothing for what is no game
// file to be read.
#include "linux_program/file_digest.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "test/temp_folder.h"

namespace quillbax {
namespace {

TEST(Sha256OfFile, AsSha256sumPrintsIt) {
  const ScopedTempDir folder_dir;
  const std::string folder = folder_dir.path().string();
  const struct {
    const char* name;
    std::string content;
    const char* digest;  // from the published test vectors
  } cases[] = {
      {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // Many times the size read at once, and not a whole number of reads.
      {"a million a", std::string(1'000'000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder + "/" + c.name;
    WriteTextFile(path, c.content);
    EXPECT_EQ(Sha256OfFile(path), std::optional<std::string>(c.digest));
  }
}

TEST(Sha256OfFile, NothingForWhatIsNoFileToRead) {
  const ScopedTempDir folder_dir;
  const std::string folder = folder_dir.path().string();
  const std::string fifo = folder + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // with no writer: a blocking open would wait
  const std::string huge = folder + "/huge";
  WriteTextFile(huge, "");
  std::filesystem::resize_file(huge, kMostDigested + 1);  // sparse
  for (const std::string& path : {fifo, huge, folder, folder + "/missing"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(Sha256OfFile(path), std::nullopt);
  }
}

// The bound holds by what is read, not only by the size the file gives: a file in /proc says
// it is empty, and one that grows while it is read ends later than its size said.
TEST(Sha256OfFile, ReadsNoMoreThanItsBoundWhateverTheSizeSays) {
  const std::string status = "/proc/self/status";  // over a hundred bytes; its size says 0
  ASSERT_TRUE(Sha256OfFile(status));
  EXPECT_EQ(Sha256OfFile(status, 100), std::nullopt);
  const ScopedTempDir folder;
  const std::string abc = folder.path().string() + "/abc";
  WriteTextFile(abc, "abc");
  EXPECT_TRUE(Sha256OfFile(abc, 3));
  EXPECT_EQ(Sha256OfFile(abc, 2), std::nullopt);
}

}  // namespace
}  // namespace quillbax
