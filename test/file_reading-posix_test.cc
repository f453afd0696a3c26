// The bounded reading of files from outside: regular files only, opened without blocking, up to
// a size cap.
#include "platform/file_reading-posix.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace quillbax {
namespace {

namespace fs = std::filesystem;

// A fresh folder for one test, removed after it.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "file_reading_test.XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempFolder() { fs::remove_all(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

void WriteFile(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

TEST(SettingsFile, ReadsOnlyRegularFilesWithinTheCap) {
  const TempFolder folder;
  const std::string regular = folder.path() + "/regular";
  WriteFile(regular, "game:\n  prefix: /x\n");
  const std::string at_cap = folder.path() + "/at-cap";
  WriteFile(at_cap, std::string(kMaxWholeFileSize, 'x'));
  const std::string over_cap = folder.path() + "/over-cap";
  WriteFile(over_cap, "");
  fs::resize_file(over_cap, kMaxWholeFileSize + 1);
  const std::string fifo = folder.path() + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);  // nobody writes it: opening must not wait
  const std::string zero = folder.path() + "/zero";
  fs::create_symlink("/dev/zero", zero);
  const std::string loop = folder.path() + "/loop";
  fs::create_symlink("loop", loop);

  EXPECT_EQ(ReadWholeFile(regular), "game:\n  prefix: /x\n");
  EXPECT_EQ(ReadWholeFile(at_cap).value_or("").size(), kMaxWholeFileSize);
  for (const std::string& refused :
       {over_cap, fifo, zero, loop, folder.path(), folder.path() + "/missing"}) {
    SCOPED_TRACE(refused);
    EXPECT_FALSE(ReadWholeFile(refused));
  }
}

}  // namespace
}  // namespace quillbax
