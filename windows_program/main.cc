#include <windows.h>

#include "patch/run.h"
#include "platform/registry-win32.h"
#include "platform/target_file-win32.h"
#include "windows_program/dialog.h"
#include "windows_program/dll_search.h"

// The command line and the show state are not used: the program takes no input.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // First of all: from here on the message box, the registry and the file system load DLLs on
  // demand, and none of them may come from the folder the program was downloaded to.
  if (quillbax::RestrictDllSearch() == quillbax::DllSearch::kUnrestricted) {
    // Neither restriction took (no Windows since XP SP1 lacks both): anything loaded from here
    // on, the message box's own DLLs included, could come from the download folder and run
    // with administrator rights. Nothing more is done, and the status says so.
    return 1;
  }
  quillbax::Win32Registry registry;  // outlives the dialog: the key closes after it
  quillbax::Win32TargetFile file;
  quillbax::Win32MessageBox dialog;
  quillbax::Run(registry, file, dialog);
  return 0;  // whatever the outcome: the message has told the player
}
