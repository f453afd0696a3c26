// dll_search_probe [--restrict]
// Shows a message box and waits, as the program does, with the DLL search restricted first or
// left as Windows sets it.
#include <windows.h>

#include "windows_program/dll_search.h"

int wmain(int argc, wchar_t** argv) {
  if (argc > 1 && lstrcmpW(argv[1], L"--restrict") == 0 &&
      quillbax::RestrictDllSearch() != quillbax::DllSearch::kSystemFolderOnly) {
    return 2;
  }
  MessageBoxW(nullptr, L"waiting", L"dll_search_probe", MB_OK);
  return 0;
}
