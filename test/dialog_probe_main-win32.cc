// dialog_probe [--dismiss enter|escape|close|click] [--hold-ms N] [--ready-file PATH]
//              PROGRAM [ARGUMENTS...]
// Runs PROGRAM, answers each message box it shows, and prints what it saw as UTF-8 lines:
//   dialog<TAB>title<TAB>text (line feeds as \n)<TAB>buttons joined by |
//   exit<TAB>code      (or "timeout")
// With --ready-file, writes that file once a box is up and waits --hold-ms before answering, so
// that a script can take a screenshot of it.
#include <windows.h>

#include <cstdio>
#include <string>

#include "test/dialog_probe-win32.h"

namespace {

std::string Utf8(const std::wstring& text) {
  std::wstring escaped;
  for (wchar_t c : text) escaped += c == L'\n' ? std::wstring(L"\\n") : std::wstring(1, c);
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, escaped.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, escaped.c_str(), -1, out.data(), size, nullptr, nullptr);
  out.resize(out.size() - 1);
  return out;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  quillbax::Dismissal how = quillbax::Dismissal::kEnter;
  DWORD hold_ms = 0;
  std::wstring ready_file;
  int i = 1;
  for (; i + 1 < argc && argv[i][0] == L'-'; i += 2) {
    const std::wstring option = argv[i], value = argv[i + 1];
    if (option == L"--dismiss") {
      how = value == L"escape"  ? quillbax::Dismissal::kEscape
            : value == L"close" ? quillbax::Dismissal::kCloseBox
            : value == L"click" ? quillbax::Dismissal::kClick
                                : quillbax::Dismissal::kEnter;
    } else if (option == L"--hold-ms") {
      hold_ms = static_cast<DWORD>(std::stoul(value));
    } else if (option == L"--ready-file") {
      ready_file = value;
    }
  }
  if (i >= argc) {
    std::fputs("usage: dialog_probe [options] PROGRAM [ARGUMENTS...]\n", stderr);
    return 2;
  }
  const std::wstring program = argv[i];
  std::wstring arguments;
  for (int j = i + 1; j < argc; ++j)
    arguments += (arguments.empty() ? L"" : L" ") + std::wstring(argv[j]);

  const quillbax::ProgramRun run = quillbax::RunAndAnswer(program, arguments, how, [&](HANDLE) {
    if (!ready_file.empty()) {
      HANDLE file = CreateFileW(ready_file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
      if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    }
    Sleep(hold_ms);
  });
  if (!run.started) {
    std::fputs("could not start the program\n", stderr);
    return 2;
  }
  for (const quillbax::SeenDialog& dialog : run.dialogs) {
    std::wstring buttons;
    for (const std::wstring& b : dialog.buttons) buttons += (buttons.empty() ? L"" : L"|") + b;
    std::printf("dialog\t%s\t%s\t%s\n", Utf8(dialog.title).c_str(), Utf8(dialog.text).c_str(),
                Utf8(buttons).c_str());
  }
  if (run.finished) {
    std::printf("exit\t%lu\n", static_cast<unsigned long>(run.exit_code));
  } else {
    std::printf("exit\ttimeout\n");
  }
  return run.finished ? 0 : 1;
}
