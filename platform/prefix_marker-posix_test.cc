// The one test of whether a folder holds a Wine prefix's system.reg, on folders laid out in a
// fresh folder: each kind of thing that can stand where the file would.
#include "platform/prefix_marker-posix.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "test/temp_folder.h"

namespace quillbax {
namespace {

namespace fs = std::filesystem;

TEST(PrefixMarker, TellsEachKindOfSystemRegApart) {
  const ScopedTempDir temp;
  const std::string base = temp.path().string();
  WriteTextFile(base + "/file/system.reg", "WINE REGISTRY Version 2\n");
  fs::create_directories(base + "/folder/system.reg");
  fs::create_directories(base + "/empty");
  WriteTextFile(base + "/plain-file", "");
  fs::create_directories(base + "/fifo");
  ASSERT_EQ(::mkfifo((base + "/fifo/system.reg").c_str(), 0600), 0);
  fs::create_directories(base + "/loop");
  fs::create_symlink("system.reg", base + "/loop/system.reg");
  fs::create_directories(base + "/link");
  fs::create_symlink(base + "/file/system.reg", base + "/link/system.reg");
  fs::create_directories(base + "/dangling");
  fs::create_symlink(base + "/nowhere", base + "/dangling/system.reg");
  const struct {
    std::string folder;
    SystemReg found;
  } cases[] = {
      {"/file", SystemReg::kRegularFile},
      {"/link", SystemReg::kRegularFile},   // a link to one: links are followed
      {"/folder", SystemReg::kAbsent},      // a folder of that name is no hive
      {"/empty", SystemReg::kAbsent},       // ENOENT
      {"/dangling", SystemReg::kAbsent},    // a link that leads nowhere: ENOENT
      {"/plain-file", SystemReg::kAbsent},  // not a folder: ENOTDIR
      {"/missing", SystemReg::kAbsent},     // no folder at all
      {"/fifo", SystemReg::kUncertain},     // there, but not a regular file
      {"/loop", SystemReg::kUncertain},     // cannot be looked at: ELOOP
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    EXPECT_EQ(LookForSystemReg(base + c.folder), c.found);
  }
}

}  // namespace
}  // namespace quillbax
