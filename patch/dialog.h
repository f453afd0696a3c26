#ifndef QUILLBAX_PATCH_DIALOG_H_
#define QUILLBAX_PATCH_DIALOG_H_

#include <string_view>

namespace quillbax {

enum class DialogKind { kError, kInformation };

// The one message a run shows: titled "Error" or "Information" by kind, with a single "OK".
class Dialog {
 public:
  // `cp1251_text` is Windows-1251 with lines split by one LF. Returns when the user dismissed
  // the message, by "OK", Enter, Esc or the close box alike.
  virtual void Show(DialogKind kind, std::string_view cp1251_text) = 0;

 protected:
  ~Dialog() = default;
};

}  // namespace quillbax

#endif  // QUILLBAX_PATCH_DIALOG_H_
