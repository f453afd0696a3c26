#include "platform/target_file-posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <random>
#include <string>
#include <thread>

#include "patch/game_path.h"
#include "text/utf8.h"

namespace quillbax {
bool PosixTargetFile::Open(const GamePath& path) {
  const std::optional<std::string> name = Utf16ToUtf8(path.view());
  if (!name) {
    path_.clear();
    return Refuse(Problem::kPathNotUnicode);
  }
  return OpenHostPath(*name);
}

bool PosixTargetFile::Refuse(Problem problem, int error) {
  fault_ = Fault{problem, error};
  return false;
}

bool PosixTargetFile::Failed() { return Refuse(Problem::kSystemError, errno); }

namespace {

constexpr int kOpenTries = 5;

// How long to wait before trying a file in use again: 25 to 75 ms, drawn anew each time, so
// that two processes that found each other holding the file do not try again in step.
std::chrono::milliseconds WaitBeforeTryingAgain() {
  static std::minstd_rand draw(static_cast<std::minstd_rand::result_type>(
      ::getpid() ^ std::chrono::steady_clock::now().time_since_epoch().count()));
  return std::chrono::milliseconds(25 + draw() % 51);
}

}  // namespace

bool PosixTargetFile::OpenHostPath(const std::string& path) {
  path_ = path;
  fault_.reset();
  size_.reset();
  for (int tries = 1;; ++tries) {
    int error = 0;
    lease_ = OpenOnce(error);
    if (lease_ != Lease::kInUse) return fd_.valid() || Refuse(Problem::kSystemError, error);
    if (tries == kOpenTries) return Refuse(Problem::kInUse);
    std::this_thread::sleep_for(WaitBeforeTryingAgain());
  }
}

PosixTargetFile::Lease PosixTargetFile::OpenOnce(int& error) {
  // O_NONBLOCK keeps a FIFO or a device from stalling the open; RegularFileSize turns them away.
  // It also keeps a lease held elsewhere from stalling it: the open then fails with EAGAIN.
  fd_.Close();
  int fd;
  do {
    fd = ::open(path_.c_str(), (access_ == Access::kReadOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC |
                                   O_NOCTTY | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    error = errno;
    return error == EAGAIN || error == EWOULDBLOCK ? Lease::kInUse : Lease::kUnknown;
  }
  fd_.Reset(fd);
  const Lease lease = TakeWriteLease();
  if (lease == Lease::kInUse) fd_.Close();
  return lease;
}

PosixTargetFile::Lease PosixTargetFile::TakeWriteLease() {
  if (::fcntl(fd_.get(), F_SETLEASE, F_WRLCK) == 0) return Lease::kHeld;
  // EAGAIN (also EBUSY on some kernels): some other open file or mapping of it exists. Anything
  // else (a file system without leases, a file of another owner) means it cannot be told.
  return errno == EAGAIN || errno == EBUSY ? Lease::kInUse : Lease::kUnknown;
}

std::optional<std::uint64_t> PosixTargetFile::RegularFileSize() {
  struct stat info;
  if (::fstat(fd_.get(), &info) != 0) {
    Failed();
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode)) {
    Refuse(Problem::kNotRegularFile);
    return std::nullopt;
  }
  size_ = static_cast<std::uint64_t>(info.st_size);
  return size_;
}

template <typename Byte, typename Transfer>
bool PosixTargetFile::AllAt(std::uint64_t offset, std::span<Byte> bytes, Transfer transfer,
                            Problem none_done) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = transfer(fd_.get(), bytes.data() + done, bytes.size() - done,
                               static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Failed();
    if (n == 0) return Refuse(none_done);
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool PosixTargetFile::ReadAt(std::uint64_t offset, std::span<std::byte> bytes) {
  return AllAt(offset, bytes, ::pread, Problem::kEndsEarly);
}

bool PosixTargetFile::WriteAt(std::uint64_t offset, std::span<const std::byte> bytes) {
  if (!writing_) writing_.emplace();
  return AllAt(offset, bytes, ::pwrite, Problem::kWroteNothing);
}

bool PosixTargetFile::Commit() {
  if (!fd_.valid()) return false;
  const bool synced = ::fsync(fd_.get()) == 0 || Failed();
  const bool closed = fd_.Close() || Failed();
  writing_.reset();
  return synced && closed;
}

int PosixTargetFile::WhyNotWritable(const std::string& path) {
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

void PosixTargetFile::Close() {
  fd_.Close();
  writing_.reset();
}

}  // namespace quillbax
