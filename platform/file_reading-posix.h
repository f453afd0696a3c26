#ifndef QUILLBAX_PLATFORM_FILE_READING_POSIX_H_
#define QUILLBAX_PLATFORM_FILE_READING_POSIX_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/handles-posix.h"

namespace quillbax {

// What ended the reading of a file in pieces.
struct ReadStop {
  enum class Why {
    kDone,            // read to its end
    kSystemError,     // the open, the fstat or a read failed: `error` is its errno
    kNotRegularFile,  // a folder, a FIFO, a device: opened, never read
    kPastBound,       // more bytes than the bound, by its size or by what was read
  };
  Why why;
  int error = 0;  // the errno of a kSystemError
  bool operator==(const ReadStop&) const = default;
};

// A regular file (links followed) opened for reading in pieces, no further than `most` bytes.
// Opened without blocking, so that a FIFO, a device or a folder in its place is refused, not
// waited on. The bound holds by what is read, whatever size the file gave when it was opened:
// a file in /proc says 0, and another program may be writing it.
class FileInPieces {
 public:
  FileInPieces(const std::string& path, std::uint64_t most);

  // The size fstat gave when the file was opened; 0 when it was not.
  std::uint64_t size() const { return size_; }
  // Fills `buffer` with the file's next bytes: how many, 0 at its end, -1 once the reading
  // stopped otherwise (stop() says why; the bytes past the bound are never handed out).
  std::ptrdiff_t Read(std::span<char> buffer);
  // The bytes handed out so far.
  std::uint64_t bytes_read() const { return read_; }
  // What ended the reading; nothing while it may go on.
  const std::optional<ReadStop>& stop() const { return stop_; }

 private:
  std::uint64_t most_;
  UniqueFd fd_;
  std::uint64_t size_ = 0;
  std::uint64_t read_ = 0;
  std::optional<ReadStop> stop_;
};

// Reads the regular file at `path` as FileInPieces does, handing each piece to `piece` in
// order, to its end; a file whose size says more than `most` bytes is refused unread
// (kPastBound). The pieces handed out before a stop other than kDone are not the whole file.
ReadStop ReadFileInPieces(const std::string& path, std::uint64_t most,
                          const std::function<void(std::span<const char> piece)>& piece);

// Far above any settings file a launcher writes (a Lutris game file is a few hundred bytes,
// Heroic's largest a few hundred kilobytes), and small enough to hold.
inline constexpr std::size_t kMaxWholeFileSize = 8 << 20;

// The whole of the regular file at `path` (links followed), or nothing when it is missing,
// unreadable, not a regular file (a FIFO, a device, a folder) or larger than
// kMaxWholeFileSize. Never blocks on what is not a regular file and never reads more than
// the cap, whatever `path` leads to.
std::optional<std::string> ReadWholeFile(const std::string& path);

// Most names read from one folder: a folder with more is read no further.
inline constexpr std::size_t kMaxFolderEntries = 100000;

// The names in `folder` ("." and ".." left out), sorted so that the order does not depend on
// the file system's; none when it cannot be read.
std::vector<std::string> FolderEntries(const std::string& folder);

}  // namespace quillbax

#endif  // QUILLBAX_PLATFORM_FILE_READING_POSIX_H_
