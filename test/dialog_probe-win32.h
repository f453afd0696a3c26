#ifndef QUILLBAX_TEST_DIALOG_PROBE_WIN32_H_
#define QUILLBAX_TEST_DIALOG_PROBE_WIN32_H_

#include <windows.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace quillbax {

// How the user answers a message box.
enum class Dismissal {
  kEnter,     // the Enter key, at the focused control
  kEscape,    // the Esc key, at the focused control
  kCloseBox,  // the caption's close box (SC_CLOSE)
  kClick,     // a click on the button
};

// The icon a message box shows.
enum class BoxIcon {
  kNone,         // no icon control
  kError,        // the stock error icon (MB_ICONERROR, IDI_ERROR)
  kInformation,  // the stock information icon (MB_ICONINFORMATION, IDI_INFORMATION)
  kOther,        // an icon control showing neither, or not drawn within the time allowed
};

inline void PrintTo(BoxIcon icon, std::ostream* out) {
  constexpr const char* kNames[] = {"no icon", "the error icon", "the information icon",
                                    "another icon"};
  *out << kNames[static_cast<int>(icon)];
}

struct SeenDialog {
  std::wstring title;
  std::wstring text;
  std::vector<std::wstring> buttons;  // captions, in z-order
  BoxIcon icon = BoxIcon::kNone;
};

struct ProgramRun {
  bool started = false;
  bool finished = false;        // within the time allowed, each box gone after its one answer
  DWORD exit_code = ~DWORD{0};  // the whole code, not just its low byte
  bool wow64 = false;           // ran as a 32-bit program on 64-bit Windows
  std::vector<SeenDialog> dialogs;
};

// The build folder, where the programs under test are: the parent of the test program's own.
std::filesystem::path BuildFolder();

// Starts `program` with `arguments`, answers every message box it shows once in `how`, and
// waits for it to end. `on_shown` runs after a box was read and before it is answered; it is given
// the program's process.
ProgramRun RunAndAnswer(const std::wstring& program, const std::wstring& arguments, Dismissal how,
                        const std::function<void(HANDLE process)>& on_shown = {},
                        DWORD timeout_ms = 30000);

}  // namespace quillbax

#endif  // QUILLBAX_TEST_DIALOG_PROBE_WIN32_H_
