#include "windows_program/dll_search.h"

#include <windows.h>

namespace quillbax {

DllSearch RestrictDllSearch() {
  // Looked up at run time: Windows XP lacks it, and Vista and 7 have it only with KB2533623.
  using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
  const HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
  const FARPROC found = kernel32 ? GetProcAddress(kernel32, "SetDefaultDllDirectories") : nullptr;
  // NOTE: the cast goes through void(*)(), the one function type GCC lets any other become.
  const auto set_default_dll_directories =
      reinterpret_cast<SetDefaultDllDirectoriesFn>(reinterpret_cast<void (*)()>(found));
  if (set_default_dll_directories && set_default_dll_directories(LOAD_LIBRARY_SEARCH_SYSTEM32)) {
    return DllSearch::kSystemFolderOnly;
  }
  // Windows XP SP1 and later: takes the current folder out of the search, though not the
  // program's own folder.
  return SetDllDirectoryW(L"") ? DllSearch::kNoCurrentFolder : DllSearch::kUnrestricted;
}

}  // namespace quillbax
