#ifndef QUILLBAX_PLATFORM_MAPPED_FILE_POSIX_H_
#define QUILLBAX_PLATFORM_MAPPED_FILE_POSIX_H_

#include <cstddef>
#include <optional>
#include <string_view>

namespace quillbax {

// A file's bytes mapped for reading; the mapping's one owner. Reading a file of megabytes this
// way costs no copy. A page past the file's end, once another program cuts the file short,
// raises SIGBUS when read: read the text only while a ZeroFillOnCut watches it.
class MappedFile {
 public:
  // The first `size` bytes of `fd`, a regular file's size as fstat gave it; nothing when the
  // file system does not map files (the caller reads it instead). Size 0 maps nothing.
  static std::optional<MappedFile> Map(int fd, std::size_t size);

  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&&) = delete;
  ~MappedFile();

  std::string_view text() const { return {data_, size_}; }

 private:
  MappedFile(const char* data, std::size_t size) : data_(data), size_(size) {}

  const char* data_;  // nullptr when nothing is mapped
  std::size_t size_;
};

// While one lives, a page of `text` that the file no longer reaches reads as zeros instead of
// ending the program with SIGBUS, and cut() says so: what was read is then not the file, and
// the caller reads it again. (Bytes past the file's new end on its last page read as zeros
// without a fault: the caller also checks the file's size afterwards.) Any other SIGBUS is
// handled as it was before. One at a time: while one watches, another does not.
class ZeroFillOnCut {
 public:
  explicit ZeroFillOnCut(std::string_view text);
  ZeroFillOnCut(const ZeroFillOnCut&) = delete;
  ZeroFillOnCut& operator=(const ZeroFillOnCut&) = delete;
  ~ZeroFillOnCut();

  // Whether `text` may be read: it is watched, or it is empty. False when another watch is
  // on, or the handler could not be installed; the caller reads the file instead.
  bool watching() const { return watching_; }
  bool cut() const;

 private:
  bool installed_ = false;
  bool watching_ = false;
};

}  // namespace quillbax

#endif  // QUILLBAX_PLATFORM_MAPPED_FILE_POSIX_H_
