/*
 * Prints a message on the terminal, converted from Windows-1251 to UTF-8, and holds the program
 * until the user confirms it.
 */
#include "platform/dialog-posix.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "wine_prefix/utf8.h"

namespace quillbax {

void TerminalDialog::Show(DialogKind kind, std::string_view cp1251_text) {
  FILE* out = kind == DialogKind::kError ? stderr : stdout;
  const char* title = kind == DialogKind::kError ? "Error" : "Information";
  const std::string text = Cp1251ToUtf8(cp1251_text);
  std::fprintf(out, "%s\n\n%s\n\n[ OK ]\n", title, text.c_str());
  // Flushed before the wait, or the text could sit in the buffer while getchar blocks.
  std::fflush(out);
  if (isatty(STDIN_FILENO)) {
    int c;
    // End of input ends the wait too, so a closed terminal cannot make this loop forever.
    do {
      c = std::getchar();
    } while (c != '\n' && c != EOF);
  }
}

}  // namespace quillbax
