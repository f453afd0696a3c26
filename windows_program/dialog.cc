#include "windows_program/dialog.h"

#include <windows.h>

#include <array>

namespace quillbax {

void Win32MessageBox::Show(DialogKind kind, std::string_view cp1251_text) {
  const wchar_t* title = L"Error";
  UINT style = MB_OK | MB_SETFOREGROUND;
  switch (kind) {
    case DialogKind::kError:
      title = L"Error";
      style |= MB_ICONERROR;
      break;
    case DialogKind::kInformation:
      title = L"Information";
      style |= MB_ICONINFORMATION;
      break;
  }

  // Converted from 1251 explicitly, so the text reads the same whatever the ANSI code page.
  // Every Windows has that code page; should the conversion fail all the same, the bytes go to
  // the ANSI box as they are, which reads right where the ANSI code page is 1251.
  std::array<wchar_t, 512> wide;
  const int length =
      MultiByteToWideChar(1251, 0, cp1251_text.data(), static_cast<int>(cp1251_text.size()),
                          wide.data(), static_cast<int>(wide.size() - 1));
  if (length > 0) {
    wide[static_cast<std::size_t>(length)] = L'\0';
    MessageBoxW(nullptr, wide.data(), title, style);
    return;
  }
  std::array<char, 512> narrow{};
  cp1251_text.copy(narrow.data(), narrow.size() - 1);
  MessageBoxA(nullptr, narrow.data(), kind == DialogKind::kError ? "Error" : "Information", style);
}

}  // namespace quillbax
