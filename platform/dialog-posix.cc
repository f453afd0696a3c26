#include "platform/dialog-posix.h"

#include <iconv.h>
#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>

namespace quillbax {
namespace {

// Nothing when the C library cannot convert from Windows-1251.
std::optional<std::string> Cp1251ToUtf8(std::string_view text) {
  iconv_t cd = iconv_open("UTF-8", "WINDOWS-1251");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string in(text), out(text.size() * 3, '\0');
  char* in_ptr = in.data();
  char* out_ptr = out.data();
  std::size_t in_left = in.size(), out_left = out.size();
  const std::size_t converted = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
  iconv_close(cd);
  if (converted == static_cast<std::size_t>(-1)) return std::nullopt;
  out.resize(out.size() - out_left);
  return out;
}

}  // namespace

void TerminalDialog::Show(DialogKind kind, std::string_view cp1251_text) {
  FILE* out = kind == DialogKind::kError ? stderr : stdout;
  const char* title = kind == DialogKind::kError ? "Error" : "Information";
  // Only ASCII survives unconverted; everything else would be mojibake on a UTF-8 terminal.
  std::string text = Cp1251ToUtf8(cp1251_text).value_or(std::string());
  if (text.empty()) {
    for (const char c : cp1251_text) text += static_cast<unsigned char>(c) < 0x80 ? c : '?';
  }
  std::fprintf(out, "%s\n\n%s\n\n[ OK ]\n", title, text.c_str());
  std::fflush(out);
  if (isatty(STDIN_FILENO)) {
    int c;
    do {
      c = std::getchar();
    } while (c != '\n' && c != EOF);
  }
}

}  // namespace quillbax
