#ifndef QUILLBAX_WINDOWS_PROGRAM_DIALOG_H_
#define QUILLBAX_WINDOWS_PROGRAM_DIALOG_H_

#include "patch/dialog.h"

namespace quillbax {

// A system message box with the stock icon of its kind, centred, owned by no window.
class Win32MessageBox final : public Dialog {
 public:
  void Show(DialogKind kind, std::string_view cp1251_text) override;
};

}  // namespace quillbax

#endif  // QUILLBAX_WINDOWS_PROGRAM_DIALOG_H_
