// The bounded reading of files from outside: regular files only, opened without blocking, up to
// a size cap.
#include "platform/file_reading-posix.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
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

}  // namespace
}  // namespace quillbax
