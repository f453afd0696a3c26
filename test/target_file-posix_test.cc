// Faults that only a POSIX system lets a test cause for real.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "patch/patch_table.h"
#include "test/system_file.h"

namespace quillbax {
namespace {

class PosixFileTest : public testing::Test {
 protected:
  ScopedTempDir dir_;
  std::filesystem::path game_ = dir_.path() / "quillbax.exe";
};

// The file-size limit makes the system refuse writes past it, although the file is already
// longer: a write fails after the open and the checks succeeded.
TEST_F(PosixFileTest, WriteRefusedAfterAGoodOpenIsReportedAsWriteFailure) {
  const std::vector<std::byte> before = StandInProgram(kMinTargetSize);
  WriteWholeFile(game_, before);

  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{kPatchOffsets[4], kPatchOffsets[4]};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(100);
    _exit(static_cast<int>(ApplyPatchToSystemFile(game_)));
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(Outcome::kWriteFailed));

  // The writes before the limit went through; nothing past it, and the length is kept.
  const std::vector<std::byte> after = ReadWholeFile(game_);
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after[kPatchOffsets[3]], std::byte{':'});
  EXPECT_EQ(after[kPatchOffsets[4]], before[kPatchOffsets[4]]);
}

TEST_F(PosixFileTest, FifoIsNotAProgramFile) {
  ASSERT_EQ(mkfifo(game_.c_str(), 0600), 0);
  EXPECT_EQ(ApplyPatchToSystemFile(game_), Outcome::kUnsupportedTarget);
}

// Root may write any file, so as root the patch runs as the unprivileged "nobody".
TEST_F(PosixFileTest, ReadOnlyFileIsNotOpenable) {
  const std::vector<std::byte> before = StandInProgram(kMinTargetSize);
  WriteWholeFile(game_, before);
  ASSERT_EQ(chmod(game_.c_str(), 0444), 0);
  ASSERT_EQ(chmod(dir_.path().c_str(), 0755), 0);

  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(100);
    _exit(static_cast<int>(ApplyPatchToSystemFile(game_)));
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(Outcome::kNotOpenable));
  EXPECT_EQ(ReadWholeFile(game_), before);
}

}  // namespace
}  // namespace quillbax
