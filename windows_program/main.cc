#include <windows.h>

#include "patch/run.h"
#include "platform/registry-win32.h"
#include "platform/target_file-win32.h"
#include "windows_program/dialog.h"
#include "windows_program/dll_search.h"

namespace {

// The exit status: 0 whatever the outcome, for the message has told the player; 1 where the DLL
// search could not be restricted.
UINT RunProgram() {
  // First of all: from here on the message box, the registry and the file system load DLLs on
  // demand, and none of them may come from the folder the program was downloaded to.
  if (quillbax::RestrictDllSearch() == quillbax::DllSearch::kUnrestricted) {
    // Neither restriction took: anything loaded from here on, the message box's own DLLs
    // included, could come from the download folder and run with administrator rights.
    // Nothing more is done, and the status says so.
    return 1;
  }
  quillbax::Win32Registry registry;  // outlives the dialog: the key closes after it
  quillbax::Win32TargetFile file;
  quillbax::Win32MessageBox dialog;
  quillbax::Run(registry, file, dialog);
  return 0;
}

}  // namespace

// The process's entry point, in place of the C runtime's start-up code (see CMakeLists.txt):
// the program takes no input, so it reads neither its command line nor its show state, and it
// has no static initialiser and calls no C library function, so the runtime has nothing to set
// up. The process ends here, with the status, as the runtime's exit would end it.
extern "C" [[noreturn]] void WINAPI QuillbaxStart() { ExitProcess(RunProgram()); }
