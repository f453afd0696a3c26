#include "platform/target_file-posix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>

#include "patch/game_path.h"
#include "wine_prefix/utf8.h"
#include "wine_prefix/wine_path.h"

namespace quillbax {
bool PosixTargetFile::Open(const GamePath& path) {
  const std::optional<std::string> name = Utf16ToUtf8(path.view());
  return name && OpenHostPath(*name);
}

bool PosixTargetFile::OpenHostPath(const std::string& path) {
  // O_NONBLOCK keeps a FIFO or a device from stalling the open; RegularFileSize turns them away.
  lease_ = Lease::kUnknown;
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  fd_.Reset(fd);
  if (!fd_.valid()) return false;
  lease_ = TakeWriteLease();
  if (lease_ == Lease::kInUse) {
    fd_.Close();
    return false;
  }
  return true;
}

PosixTargetFile::Lease PosixTargetFile::TakeWriteLease() {
  // Another process opening the file while we hold the lease makes the kernel signal us with
  // SIGIO, whose default action ends the process: mid-patch. Ignored, the opener just waits
  // until our close gives the lease back (or the kernel's lease-break time runs out).
  std::signal(SIGIO, SIG_IGN);
  if (::fcntl(fd_.get(), F_SETLEASE, F_WRLCK) == 0) return Lease::kHeld;
  // EAGAIN (also EBUSY on some kernels): some other open file or mapping of it exists. Anything
  // else (a file system without leases, a file of another owner) means it cannot be told.
  return errno == EAGAIN || errno == EBUSY ? Lease::kInUse : Lease::kUnknown;
}

std::optional<std::uint64_t> PosixTargetFile::RegularFileSize() {
  struct stat info;
  if (::fstat(fd_.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(info.st_size);
}

bool PosixTargetFile::ReadAt(std::uint64_t offset, std::span<std::byte> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pread(fd_.get(), bytes.data() + done, bytes.size() - done,
                              static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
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
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool PosixTargetFile::Commit() {
  const bool synced = fd_.valid() && ::fsync(fd_.get()) == 0;
  return fd_.Close() && synced;
}

void PosixTargetFile::Close() { fd_.Close(); }

bool WineTargetFile::Open(const GamePath& path) {
  const std::optional<std::string> host = wine::ResolveWinePath(prefix_, path.view());
  return host && OpenHostPath(*host);
}

}  // namespace quillbax
