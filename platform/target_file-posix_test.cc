// Faults that only a POSIX system lets a test cause for real.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>

#include "patch/game_path.h"
#include "patch/patch_table.h"
#include "platform/target_file-posix.h"
#include "test/case_name.h"
#include "test/expected.h"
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
  const std::vector<std::byte> before = StandInProgram(expected::kMinSize);
  WriteWholeFile(game_, before);

  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{expected::kOffsets[4], expected::kOffsets[4]};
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
  EXPECT_EQ(after[expected::kOffsets[3]], std::byte{':'});
  EXPECT_EQ(after[expected::kOffsets[4]], before[expected::kOffsets[4]]);
}

TEST_F(PosixFileTest, FifoIsNotAProgramFile) {
  ASSERT_EQ(mkfifo(game_.c_str(), 0600), 0);
  EXPECT_EQ(ApplyPatchToSystemFile(game_), Outcome::kUnsupportedTarget);
}

// Root may write any file, so as root the patch runs as the unprivileged "nobody".
TEST_F(PosixFileTest, ReadOnlyFileIsNotOpenable) {
  const std::vector<std::byte> before = StandInProgram(expected::kMinSize);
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

// A game file of another owner, which this user may write: no lease can be had on it, so a
// running game cannot be told, and the file is patched as it was before leases.
TEST_F(PosixFileTest, FileWithoutALeaseToBeHadIsPatched) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to make a file of another owner";
  const std::vector<std::byte> before = StandInProgram(expected::kMinSize);
  WriteWholeFile(game_, before);
  ASSERT_EQ(chmod(game_.c_str(), 0666), 0);
  ASSERT_EQ(chmod(dir_.path().c_str(), 0755), 0);

  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(100);
    // The lease is refused as it is for every file of another owner.
    const int fd = open(game_.c_str(), O_RDWR);
    if (fd < 0 || fcntl(fd, F_SETLEASE, F_WRLCK) == 0 || errno != EACCES) _exit(101);
    close(fd);
    _exit(static_cast<int>(ApplyPatchToSystemFile(game_)));
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(Outcome::kPatched));
  const std::vector<std::byte> after = ReadWholeFile(game_);
  ASSERT_EQ(after.size(), before.size());
  for (const std::uint32_t offset : expected::kOffsets) {
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(after.data()) + offset, 9), ":/QUILL/M");
  }
}

// How another process holds the game's program file while it is being patched.
enum class Holder {
  kNone,
  kOpenForReading,  // as anything that reads the file
  kMappedOnly,      // mapped, its descriptor closed: as Wine holds a running program's file
  kReleased,        // opened, then closed again before the patch
};

struct HolderCase {
  const char* name;
  Holder holder;
  Outcome expected;
};

const HolderCase kHolderCases[] = {
    {"NobodyElse", Holder::kNone, Outcome::kPatched},
    {"OpenForReading", Holder::kOpenForReading, Outcome::kNotOpenable},
    {"MappedOnly", Holder::kMappedOnly, Outcome::kNotOpenable},
    {"Released", Holder::kReleased, Outcome::kPatched},
};

using quillbax::PrintTo;

class InUseTest : public PosixFileTest, public testing::WithParamInterface<HolderCase> {};

// A file in use is never written: the same outcome as a file in use on Windows.
TEST_P(InUseTest, FileThatAnotherProcessHoldsIsNotOpened) {
  const HolderCase& c = GetParam();
  const std::vector<std::byte> before = StandInProgram(expected::kMinSize);
  WriteWholeFile(game_, before);

  // The holder is a process of its own, which holds on until told to let go.
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    void* mapping = MAP_FAILED;
    int fd = -1;
    if (c.holder != Holder::kNone) fd = open(game_.c_str(), O_RDONLY);
    if (c.holder == Holder::kMappedOnly) {
      mapping = mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE, fd, 0);
      if (mapping == MAP_FAILED) _exit(100);
    }
    if (c.holder == Holder::kMappedOnly || c.holder == Holder::kReleased) close(fd);
    char go = 0;
    if (write(ready[1], &go, 1) != 1 || read(done[0], &go, 1) != 1) _exit(101);
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  const Outcome outcome = ApplyPatchToSystemFile(game_);
  ASSERT_EQ(write(done[1], &byte, 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  EXPECT_EQ(outcome, c.expected);
  if (c.expected == Outcome::kPatched) {
    EXPECT_NE(ReadWholeFile(game_), before);
  } else {
    EXPECT_EQ(ReadWholeFile(game_), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Holders, InUseTest, testing::ValuesIn(kHolderCases), CaseName());

// The program's entry point ignores SIGIO, as the file layer requires; a test does the same
// for its own duration.
class ScopedSigioIgnored {
 public:
  ScopedSigioIgnored() {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGIO, &ignore, &saved_);
  }
  ~ScopedSigioIgnored() { sigaction(SIGIO, &saved_, nullptr); }
  ScopedSigioIgnored(const ScopedSigioIgnored&) = delete;
  ScopedSigioIgnored& operator=(const ScopedSigioIgnored&) = delete;

 private:
  struct sigaction saved_ = {};
};

// Whether the kernel shows this process's lease on the file with inode `inode` being broken,
// as it does while another process waits in its open, within ten seconds.
bool LeaseOfThisProcessBreaks(ino_t inode) {
  // Put together piece by piece: GCC 12 at -O3 takes " " + string for an overlapping copy (a
  // false -Wrestrict).
  std::string holder = " ";
  holder += std::to_string(getpid());
  holder += ' ';
  std::string file = ":";
  file += std::to_string(inode);
  file += ' ';
  for (int i = 0; i < 1000; ++i) {
    std::ifstream locks("/proc/locks");
    for (std::string line; std::getline(locks, line);) {
      if (line.find("LEASE  BREAKING") != std::string::npos &&
          line.find(holder) != std::string::npos && line.find(file) != std::string::npos) {
        return true;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// While the patch holds the file, another process that opens it waits for the patch to close
// it; the patch is neither ended by the kernel's signal nor disturbed.
TEST_F(PosixFileTest, OpenByAnotherProcessDuringThePatchWaitsForItsEnd) {
  WriteWholeFile(game_, StandInProgram(expected::kMinSize));
  GamePath path;
  ASSERT_TRUE(path.Assign(game_.u16string()));

  // Forked before the open, so that it holds no copy of the patch's descriptor.
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    char byte = 0;
    if (read(go[0], &byte, 1) != 1) _exit(100);
    // Blocks until the patch gives its lease back.
    const int fd = open(game_.c_str(), O_RDONLY);
    char first[2] = {};
    _exit(fd >= 0 && pread(fd, first, 2, 0) == 2 && first[0] == ':' ? 0 : 1);
  }
  const ScopedSigioIgnored sigio_ignored;
  PosixTargetFile file;
  ASSERT_TRUE(file.Open(path));
  ASSERT_EQ(file.lease(), PosixTargetFile::Lease::kHeld);
  ASSERT_EQ(write(go[1], "g", 1), 1);
  struct stat info;
  ASSERT_EQ(stat(game_.c_str(), &info), 0);
  EXPECT_TRUE(LeaseOfThisProcessBreaks(info.st_ino)) << "the other open did not wait";
  EXPECT_TRUE(file.WriteAt(0, kPayload));
  EXPECT_TRUE(file.Commit());
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  close(go[0]);
  close(go[1]);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the reader saw the file early";
}

}  // namespace
}  // namespace quillbax
