/*
 * Writes the game's message to the terminal, converted from Windows-1251, then the reason, and
 * waits for Enter where someone can answer.
 */
#include "linux_texts/dialog.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "linux_texts/locale_choice.h"
#include "linux_texts/system_error.h"
#include "linux_texts/terminal_text.h"
#include "linux_texts/texts.h"
#include "patch/messages.h"
#include "text/utf8.h"

namespace quillbax {

std::string GameMessageForTerminal(std::string_view cp1251_text) {
  // Without a Latin form the Cyrillic text is used after all, and ForTerminal gets it as it is.
  if (!HasCyrillic(ProcessLocale().terminal_charset)) {
    if (const std::optional<std::string_view> latin = LatinForm(cp1251_text)) {
      return std::string(*latin);
    }
  }
  return Cp1251ToUtf8(cp1251_text);
}

void TerminalDialog::Show(DialogKind kind, std::string_view cp1251_text) {
  const bool error = kind == DialogKind::kError;
  FILE* out = error ? stderr : stdout;
  const std::string text = ForTerminal(GameMessageForTerminal(cp1251_text));
  // Cleared so that a failure that sets no errno is reported as "write error", not with an older
  // cause.
  errno = 0;
  const bool shown = std::fprintf(out, "%s\n\n%s\n\n[ OK ]\n", error ? "Error" : "Information",
                                  text.c_str()) >= 0 &&
                     std::fflush(out) == 0;
  if (!shown) {
    // Saved first, as the calls below may change errno.
    const int cause = errno;
    SayOnStandardError(
        Say(texts::kMessageNotShown, {Say(error ? texts::kStandardError : texts::kStandardOutput),
                                      cause ? SystemErrorWords(cause) : "write error"}));
  }
  if (!reason_.empty()) SayOnStandardError(reason_);
  if (shown && may_wait_ && isatty(STDIN_FILENO) && isatty(fileno(out))) {
    std::fprintf(out, "%s\n", ForTerminal(Say(texts::kPressEnter)).c_str());
    std::fflush(out);
    int c;
    do {
      // Reads away the whole line; end of input ends the wait too.
      c = std::getchar();
    } while (c != '\n' && c != EOF);
  }
}

}  // namespace quillbax
