#include "platform/target_file-win32.h"

#include "patch/game_path.h"

namespace quillbax {
namespace {

OVERLAPPED At(std::uint64_t offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return at;
}

}  // namespace

bool Win32TargetFile::Open(const GamePath& path) {
  // Never looked up in the current folder: run elevated, that is Windows' system folder.
  if (!IsFullWindowsPath(path.view())) {
    file_.Close();
    return false;
  }
  // A running game maps its program file as an image, so opening it for writing fails with a
  // sharing violation: the same "cannot open" as a missing or read-only file.
  static_assert(sizeof(wchar_t) == sizeof(char16_t));
  file_.Reset(CreateFileW(reinterpret_cast<const wchar_t*>(path.c_str()),
                          GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  return file_.valid();
}

std::optional<std::uint64_t> Win32TargetFile::RegularFileSize() {
  if (GetFileType(file_.get()) != FILE_TYPE_DISK) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info;
  if (!GetFileInformationByHandle(file_.get(), &info)) return std::nullopt;
  if (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) {
    return std::nullopt;
  }
  return (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
}

bool Win32TargetFile::ReadAt(std::uint64_t offset, std::span<std::byte> bytes) {
  OVERLAPPED at = At(offset);
  DWORD done = 0;
  return ReadFile(file_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &done, &at) &&
         done == bytes.size();
}

bool Win32TargetFile::WriteAt(std::uint64_t offset, std::span<const std::byte> bytes) {
  OVERLAPPED at = At(offset);
  DWORD done = 0;
  return WriteFile(file_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &done, &at) &&
         done == bytes.size();
}

bool Win32TargetFile::Commit() {
  const bool flushed = file_.valid() && FlushFileBuffers(file_.get());
  return file_.Close() && flushed;
}

void Win32TargetFile::Close() { file_.Close(); }

}  // namespace quillbax
