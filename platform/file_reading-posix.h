#ifndef QUILLBAX_PLATFORM_FILE_READING_POSIX_H_
#define QUILLBAX_PLATFORM_FILE_READING_POSIX_H_

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace quillbax {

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
