#ifndef QUILLBAX_PLATFORM_DIALOG_POSIX_H_
#define QUILLBAX_PLATFORM_DIALOG_POSIX_H_

#include "patch/dialog.h"

namespace quillbax {

// The message on the terminal: its title, its text in UTF-8 and "[ OK ]"; errors on standard
// error, the rest on standard output. When standard input is a terminal, waits for Enter, as a
// message box waits for "OK".
class TerminalDialog final : public Dialog {
 public:
  void Show(DialogKind kind, std::string_view cp1251_text) override;
};

}  // namespace quillbax

#endif  // QUILLBAX_PLATFORM_DIALOG_POSIX_H_
