#include "platform/file_reading-posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <memory>

#include "platform/handles-posix.h"

namespace quillbax {

namespace {

int OpenWithoutBlocking(const std::string& path) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer, for ever.
  int fd;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

}  // namespace

FileInPieces::FileInPieces(const std::string& path, std::uint64_t most)
    : most_(most), fd_(OpenWithoutBlocking(path)) {
  struct stat info;
  if (!fd_.valid() || ::fstat(fd_.get(), &info) != 0) {
    stop_ = ReadStop{ReadStop::Why::kSystemError, errno};
  } else if (!S_ISREG(info.st_mode)) {
    stop_ = ReadStop{ReadStop::Why::kNotRegularFile};
  } else {
    size_ = static_cast<std::uint64_t>(info.st_size);
  }
}

std::ptrdiff_t FileInPieces::Read(std::span<char> buffer) {
  if (stop_) return stop_->why == ReadStop::Why::kDone ? 0 : -1;
  if (buffer.empty()) return 0;
  // One byte past the bound is enough to know the file goes past it.
  const std::uint64_t left = most_ - read_;
  const std::size_t want =
      left < buffer.size() ? static_cast<std::size_t>(left) + 1 : buffer.size();
  while (true) {
    const ssize_t n = ::read(fd_.get(), buffer.data(), want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      stop_ = ReadStop{ReadStop::Why::kSystemError, errno};
      return -1;
    }
    if (n == 0) {
      stop_ = ReadStop{ReadStop::Why::kDone};
      return 0;
    }
    if (static_cast<std::uint64_t>(n) > left) {
      stop_ = ReadStop{ReadStop::Why::kPastBound};
      return -1;
    }
    read_ += static_cast<std::uint64_t>(n);
    return n;
  }
}

ReadStop ReadFileInPieces(const std::string& path, std::uint64_t most,
                          const std::function<void(std::span<const char> piece)>& piece) {
  FileInPieces file(path, most);
  if (file.stop()) return *file.stop();
  if (file.size() > most) return ReadStop{ReadStop::Why::kPastBound};
  std::array<char, 64 << 10> buffer;
  while (true) {
    const std::ptrdiff_t n = file.Read(buffer);
    if (n <= 0) return *file.stop();
    piece(std::span<const char>(buffer.data(), static_cast<std::size_t>(n)));
  }
}

std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::string text;
  const ReadStop stop = ReadFileInPieces(
      path, kMaxWholeFileSize,
      [&text](std::span<const char> piece) { text.append(piece.data(), piece.size()); });
  if (stop.why != ReadStop::Why::kDone) return std::nullopt;
  return text;
}

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (names.size() == kMaxFolderEntries) break;
    names.emplace_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace quillbax
