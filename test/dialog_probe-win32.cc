#include "test/dialog_probe-win32.h"

#include <array>
#include <vector>

namespace quillbax {
namespace {

constexpr int kMessageTextId = 0xFFFF;  // the static control that holds a message box's text
constexpr int kMessageIconId = 0x0440;  // and the one that holds its icon
// How long a box may take to be ready, or to close once answered, under Wine through QEMU on a
// busy machine.
constexpr DWORD kAnswerTakenMs = 10000;
// How long a box in its message loop may take to draw its icon.
constexpr DWORD kIconDrawnMs = 3000;

struct Search {
  DWORD process_id;
  HWND found;
};

BOOL CALLBACK FindDialogOf(HWND window, LPARAM param) {
  auto* search = reinterpret_cast<Search*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  std::array<wchar_t, 16> cls{};
  GetClassNameW(window, cls.data(), static_cast<int>(cls.size()));
  if (owner == search->process_id && IsWindowVisible(window) &&
      std::wstring(cls.data()) == L"#32770") {
    search->found = window;
    return FALSE;
  }
  return TRUE;
}

// WM_GETTEXT works across processes, as on Windows; GetWindowTextW would not read a control.
std::wstring TextOf(HWND window) {
  std::array<wchar_t, 2048> text{};
  DWORD_PTR ignored = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                      SMTO_ABORTIFHUNG, 5000, &ignored);
  return text.data();
}

BOOL CALLBACK CollectButton(HWND child, LPARAM param) {
  std::array<wchar_t, 16> cls{};
  GetClassNameW(child, cls.data(), static_cast<int>(cls.size()));
  if (_wcsicmp(cls.data(), L"Button") == 0 && IsWindowVisible(child)) {
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(child);
  }
  return TRUE;
}

std::vector<HWND> ButtonsOf(HWND dialog) {
  std::vector<HWND> buttons;
  EnumChildWindows(dialog, CollectButton, reinterpret_cast<LPARAM>(&buttons));
  return buttons;
}

void PressKey(HWND dialog, WORD key) {
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  HWND target = dialog;
  if (GetGUIThreadInfo(GetWindowThreadProcessId(dialog, nullptr), &info) && info.hwndFocus) {
    target = info.hwndFocus;
  }
  PostMessageW(target, WM_KEYDOWN, key, 1);
  PostMessageW(target, WM_KEYUP, key, 0xC0000001);
}

void Answer(HWND dialog, Dismissal how) {
  switch (how) {
    case Dismissal::kEnter:
      PressKey(dialog, VK_RETURN);
      break;
    case Dismissal::kEscape:
      PressKey(dialog, VK_ESCAPE);
      break;
    case Dismissal::kCloseBox:
      PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case Dismissal::kClick:
      for (HWND button : ButtonsOf(dialog)) PostMessageW(button, BM_CLICK, 0, 0);
      break;
  }
}

// The pixels of `icon` drawn at `size` on `face`, or, with no icon, of the screen at `at`; as
// 0x00RRGGBB, row by row from the top.
std::vector<DWORD> Pixels(HICON icon, COLORREF face, POINT at, SIZE size) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = size.cx;
  info.bmiHeader.biHeight = -size.cy;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  std::vector<DWORD> pixels;
  if (bitmap) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    if (icon) {
      HBRUSH brush = CreateSolidBrush(face);
      const RECT all{0, 0, size.cx, size.cy};
      FillRect(memory, &all, brush);
      DeleteObject(brush);
      DrawIconEx(memory, 0, 0, icon, size.cx, size.cy, 0, nullptr, DI_NORMAL);
    } else {
      BitBlt(memory, 0, 0, size.cx, size.cy, screen, at.x, at.y, SRCCOPY);
    }
    GdiFlush();
    const auto* first = static_cast<const DWORD*>(bits);
    pixels.assign(first, first + size.cx * size.cy);
    for (DWORD& pixel : pixels) pixel &= 0xFFFFFF;
    SelectObject(memory, old);
    DeleteObject(bitmap);
  }
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

// Which stock icon the box's icon control shows. Its icon handle is of no use here: under Wine
// a stock icon has another handle in each process, and an icon of another process cannot be
// read (GetIconInfo fails). So the control as drawn on the screen is compared, pixel for pixel,
// with each stock icon drawn here on the dialogs' face colour; a box not yet painted is looked
// at again until `deadline`.
BoxIcon IconOf(HWND dialog, ULONGLONG deadline) {
  HWND control = GetDlgItem(dialog, kMessageIconId);
  if (!control) return BoxIcon::kNone;
  RECT rect{};
  GetWindowRect(control, &rect);
  const POINT at{rect.left, rect.top};
  const SIZE size{rect.right - rect.left, rect.bottom - rect.top};
  if (size.cx <= 0 || size.cy <= 0) return BoxIcon::kOther;
  const COLORREF face = GetSysColor(COLOR_3DFACE);
  const std::vector<DWORD> error = Pixels(LoadIcon(nullptr, IDI_ERROR), face, at, size);
  const std::vector<DWORD> information = Pixels(LoadIcon(nullptr, IDI_INFORMATION), face, at, size);
  for (;;) {
    const std::vector<DWORD> shown = Pixels(nullptr, face, at, size);
    if (!shown.empty() && shown == error) return BoxIcon::kError;
    if (!shown.empty() && shown == information) return BoxIcon::kInformation;
    if (GetTickCount64() >= deadline) return BoxIcon::kOther;
    Sleep(50);
  }
}

// Waits for `dialog` to go once answered: closed, or hidden as it closes, or the program ended.
// False when it is still there at `deadline`: the answer was not taken.
bool GoneBy(HWND dialog, HANDLE process, ULONGLONG deadline) {
  while (IsWindow(dialog) && IsWindowVisible(dialog)) {
    if (GetTickCount64() >= deadline) return false;
    if (WaitForSingleObject(process, 20) == WAIT_OBJECT_0) return true;
  }
  return true;
}

}  // namespace

std::filesystem::path BuildFolder() {
  std::wstring self(MAX_PATH, L'\0');
  self.resize(GetModuleFileNameW(nullptr, self.data(), MAX_PATH));
  return std::filesystem::path(self).parent_path().parent_path();
}

ProgramRun RunAndAnswer(const std::wstring& program, const std::wstring& arguments, Dismissal how,
                        const std::function<void(HANDLE process)>& on_shown, DWORD timeout_ms) {
  ProgramRun run;
  std::wstring command_line = L"\"" + program + L"\"";
  if (!arguments.empty()) command_line += L" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process)) {
    return run;
  }
  run.started = true;
  CloseHandle(process.hThread);
  BOOL wow64 = FALSE;
  run.wow64 = IsWow64Process(process.hProcess, &wow64) && wow64;

  const ULONGLONG deadline = GetTickCount64() + timeout_ms;
  while (GetTickCount64() < deadline) {
    if (WaitForSingleObject(process.hProcess, 20) == WAIT_OBJECT_0) {
      run.finished = true;
      break;
    }
    Search search{process.dwProcessId, nullptr};
    EnumWindows(FindDialogOf, reinterpret_cast<LPARAM>(&search));
    if (!search.found) continue;
    // A box is found as soon as it is visible, which can be before its controls are filled in:
    // they are once the program's thread waits for input, in the box's own message loop.
    if (TextOf(search.found).empty() || !GetDlgItem(search.found, kMessageTextId) ||
        WaitForInputIdle(process.hProcess, kAnswerTakenMs) != 0) {
      continue;
    }
    SeenDialog seen;
    seen.title = TextOf(search.found);
    seen.text = TextOf(GetDlgItem(search.found, kMessageTextId));
    for (HWND button : ButtonsOf(search.found)) seen.buttons.push_back(TextOf(button));
    seen.icon = IconOf(search.found, GetTickCount64() + kIconDrawnMs);
    run.dialogs.push_back(seen);
    if (on_shown) on_shown(process.hProcess);
    // Answered once, as a person answers: a box that ignores it ends the run unfinished.
    Answer(search.found, how);
    if (!GoneBy(search.found, process.hProcess, GetTickCount64() + kAnswerTakenMs)) break;
  }
  if (!run.finished) TerminateProcess(process.hProcess, 99);
  GetExitCodeProcess(process.hProcess, &run.exit_code);
  CloseHandle(process.hProcess);
  return run;
}

}  // namespace quillbax
