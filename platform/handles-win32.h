#ifndef QUILLBAX_PLATFORM_HANDLES_WIN32_H_
#define QUILLBAX_PLATFORM_HANDLES_WIN32_H_

#include <windows.h>

#include "platform/unique_handle.h"

namespace quillbax {

// NOTE: CreateFileW fails with INVALID_HANDLE_VALUE, not NULL.
struct FileHandleTraits {
  using Handle = HANDLE;
  static Handle Invalid() { return INVALID_HANDLE_VALUE; }
  static bool Close(Handle handle) { return CloseHandle(handle) != 0; }
};
using UniqueFileHandle = UniqueHandle<FileHandleTraits>;

// RegOpenKeyExW reports failure by its status code and leaves the key NULL.
struct RegistryKeyTraits {
  using Handle = HKEY;
  static Handle Invalid() { return nullptr; }
  static bool Close(Handle key) { return RegCloseKey(key) == ERROR_SUCCESS; }
};
using UniqueRegistryKey = UniqueHandle<RegistryKeyTraits>;

}  // namespace quillbax

#endif  // QUILLBAX_PLATFORM_HANDLES_WIN32_H_
