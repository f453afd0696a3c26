#ifndef QUILLBAX_PLATFORM_DESKTOP_DIALOG_POSIX_H_
#define QUILLBAX_PLATFORM_DESKTOP_DIALOG_POSIX_H_

#include <functional>
#include <string>
#include <utility>

#include "patch/dialog.h"

namespace quillbax {

// Whether the program was started from the desktop (a file manager, a launcher's menu): it has
// no controlling terminal, and the graphical session that DISPLAY or WAYLAND_DISPLAY names
// takes connections. A command typed in a terminal has one, whatever its output goes to.
bool StartedFromDesktop();

// The message in a desktop dialog, as the Windows program shows it: titled "Error" or
// "Information", the Russian text, the icon of its kind and one "OK". Shown by a dialog tool
// the desktop already has: zenity, then kdialog, then xmessage; the first that shows it is
// used, and no toolkit is linked in. Where none can (none is installed), the message goes to
// `fallback`, as a run from a terminal shows it. An error shown in a dialog is followed by its
// `reason` on standard error, for the session's log.
class DesktopDialog final : public Dialog {
 public:
  DesktopDialog(Dialog& fallback, std::function<std::string()> reason)
      : fallback_(fallback), reason_(std::move(reason)) {}

  void Show(DialogKind kind, std::string_view cp1251_text) override;

 private:
  Dialog& fallback_;
  std::function<std::string()> reason_;
};

}  // namespace quillbax

#endif  // QUILLBAX_PLATFORM_DESKTOP_DIALOG_POSIX_H_
