#include "platform/target_file-posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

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

bool PosixTargetFile::Refuse(Problem problem, wine::PathRefusal refusal) {
  problem_ = problem;
  refusal_ = refusal;
  return false;
}

bool PosixTargetFile::Failed() {
  error_ = errno;
  return Refuse(Problem::kSystemError);
}

bool PosixTargetFile::OpenHostPath(const std::string& path) {
  path_ = path;
  problem_ = Problem::kNone;
  size_.reset();
  lease_ = Lease::kUnknown;
  // O_NONBLOCK keeps a FIFO or a device from stalling the open; RegularFileSize turns them away.
  int fd;
  do {
    fd = ::open(path.c_str(), (access_ == Access::kReadOnly ? O_RDONLY : O_RDWR) | O_CLOEXEC |
                                  O_NOCTTY | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  fd_.Reset(fd);
  if (!fd_.valid()) return Failed();
  lease_ = TakeWriteLease();
  if (lease_ == Lease::kInUse) {
    fd_.Close();
    return Refuse(Problem::kInUse);
  }
  return true;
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

bool PosixTargetFile::ReadAt(std::uint64_t offset, std::span<std::byte> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pread(fd_.get(), bytes.data() + done, bytes.size() - done,
                              static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Failed();
    if (n == 0) {
      return Refuse(Problem::kEndsEarly);
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool PosixTargetFile::WriteAt(std::uint64_t offset, std::span<const std::byte> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd_.get(), bytes.data() + done, bytes.size() - done,
                               static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Failed();
    if (n == 0) {
      return Refuse(Problem::kWroteNothing);
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool PosixTargetFile::Commit() {
  if (!fd_.valid()) return false;
  const bool synced = ::fsync(fd_.get()) == 0 || Failed();
  const bool closed = fd_.Close() || Failed();
  return synced && closed;
}

void PosixTargetFile::Close() { fd_.Close(); }

bool WineTargetFile::Open(const GamePath& path) {
  game_path_ = path.view();
  wine::PathRefusal why = wine::PathRefusal::kNoPrefix;
  const std::optional<std::string> host = wine::ResolveWinePath(prefix_, path.view(), &why);
  if (!host) return Refuse(Problem::kUnresolved, why);
  return OpenHostPath(*host);
}

}  // namespace quillbax
