#ifndef QUILLBAX_PATCH_TARGET_FILE_H_
#define QUILLBAX_PATCH_TARGET_FILE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace quillbax {

class GamePath;

// The one file a run changes. Reads and writes are positioned and unbuffered: what WriteAt
// accepted is with the system when it returns, and nothing else of the file is touched.
class TargetFile {
 public:
  // Opens an existing file for reading and writing; never creates or truncates one. Others may
  // go on reading it meanwhile, but not writing it.
  virtual bool Open(const GamePath& path) = 0;

  // The size of the open file; nothing when it is not a regular file (a directory, a device,
  // a pipe) or the size cannot be had.
  virtual std::optional<std::uint64_t> RegularFileSize() = 0;

  // True only when all of `bytes` were read or written at `offset`.
  virtual bool ReadAt(std::uint64_t offset, std::span<std::byte> bytes) = 0;
  virtual bool WriteAt(std::uint64_t offset, std::span<const std::byte> bytes) = 0;

  // Hands what was written to the disk and closes the file; true only when both succeeded.
  virtual bool Commit() = 0;

  // Closes the file without committing it. Harmless when nothing is open.
  virtual void Close() = 0;

 protected:
  ~TargetFile() = default;
};

}  // namespace quillbax

#endif  // QUILLBAX_PATCH_TARGET_FILE_H_
