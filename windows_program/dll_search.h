#ifndef QUILLBAX_WINDOWS_PROGRAM_DLL_SEARCH_H_
#define QUILLBAX_WINDOWS_PROGRAM_DLL_SEARCH_H_

namespace quillbax {

// How far the search for DLLs loaded by bare name was restricted.
enum class DllSearch {
  kSystemFolderOnly,  // only the system folder (and DLLs already loaded)
  kNoCurrentFolder,   // the system's old order, less the current folder; the program's own
                      // folder is still searched first
  kUnrestricted,      // neither could be set
};

// Restricts the DLL search for everything loaded from now on, by the program or by any system
// DLL on its behalf. The program runs elevated from wherever it was saved, usually beside other
// downloads: a DLL planted there under a system DLL's name must never be loaded.
// Call it before anything else; what was loaded before it is not affected.
DllSearch RestrictDllSearch();

}  // namespace quillbax

#endif  // QUILLBAX_WINDOWS_PROGRAM_DLL_SEARCH_H_
