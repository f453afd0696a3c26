#ifndef QUILLBAX_LINUX_TEXTS_DIALOG_H_
#define QUILLBAX_LINUX_TEXTS_DIALOG_H_

#include <string>
#include <string_view>
#include <utility>

#include "patch/dialog.h"

namespace quillbax {

// The game's message (Windows-1251) in UTF-8 for the terminal: as it stands, or, where the
// terminal's character set has no Cyrillic, in its Latin form (LatinForm).
std::string GameMessageForTerminal(std::string_view cp1251_text);

// The message on the terminal: its title, its text in the terminal's character set (see
// GameMessageForTerminal) and "[ OK ]"; errors on standard error, the rest on standard output.
// The message is followed by one line on standard error, `reason`, when there is one: for an
// error why (which file, and the system's own words), for a success what a player should know
// of it.
// Waits for Enter, as a message box waits for "OK", only where the person can see the message
// and answer it: standard input and the stream the message went to are both terminals, and
// `may_wait`. A message that cannot be written is reported on standard error; it changes no
// outcome.
class TerminalDialog final : public Dialog {
 public:
  explicit TerminalDialog(std::string reason = {}, bool may_wait = true)
      : reason_(std::move(reason)), may_wait_(may_wait) {}

  void Show(DialogKind kind, std::string_view cp1251_text) override;

 private:
  std::string reason_;
  bool may_wait_;
};

}  // namespace quillbax

#endif  // QUILLBAX_LINUX_TEXTS_DIALOG_H_
