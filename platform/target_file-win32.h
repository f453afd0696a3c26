#ifndef QUILLBAX_PLATFORM_TARGET_FILE_WIN32_H_
#define QUILLBAX_PLATFORM_TARGET_FILE_WIN32_H_

#include "patch/target_file.h"
#include "platform/handles-win32.h"

namespace quillbax {

class Win32TargetFile final : public TargetFile {
 public:
  bool Open(const GamePath& path) override;
  std::optional<std::uint64_t> RegularFileSize() override;
  bool ReadAt(std::uint64_t offset, std::span<std::byte> bytes) override;
  bool WriteAt(std::uint64_t offset, std::span<const std::byte> bytes) override;
  bool Commit() override;
  void Close() override;

 private:
  UniqueFileHandle file_;
};

// This platform's own file layer, for whatever opens host paths.
using SystemTargetFile = Win32TargetFile;

}  // namespace quillbax

#endif  // QUILLBAX_PLATFORM_TARGET_FILE_WIN32_H_
