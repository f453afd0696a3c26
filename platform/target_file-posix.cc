#include "platform/target_file-posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "patch/game_path.h"
#include "platform/texts-posix.h"
#include "wine_prefix/utf8.h"
#include "wine_prefix/wine_path.h"

namespace quillbax {
bool PosixTargetFile::Open(const GamePath& path) {
  const std::optional<std::string> name = Utf16ToUtf8(path.view());
  if (!name) {
    path_.clear();
    SetProblem(Say(texts::kPathNotUnicode));
    return false;
  }
  return OpenHostPath(*name);
}

bool PosixTargetFile::Failed() {
  SetProblem(path_ + ": " + std::strerror(errno));
  return false;
}

bool PosixTargetFile::OpenHostPath(const std::string& path) {
  path_ = path;
  problem_.clear();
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
    SetProblem(Say(texts::kInUse, {path_}));
    return false;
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
    SetProblem(Say(texts::kNotRegularFile, {path_}));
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
      SetProblem(Say(texts::kEndsEarly, {path_}));
      return false;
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
      SetProblem(Say(texts::kWroteNothing, {path_}));
      return false;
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
  wine::PathRefusal why = wine::PathRefusal::kNoPrefix;
  const std::optional<std::string> host = wine::ResolveWinePath(prefix_, path.view(), &why);
  if (!host) {
    const std::optional<std::string> shown = Utf16ToUtf8(path.view());
    SetProblem(shown ? Say(texts::kPathUnresolved, {*shown, prefix_, Explain(why)})
                     : Say(texts::kPathUnresolvedUnshown, {prefix_, Explain(why)}));
    return false;
  }
  return OpenHostPath(*host);
}

}  // namespace quillbax
