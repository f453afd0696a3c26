#ifndef QUILLBAX_LINUX_DESKTOP_DESKTOP_DIALOG_H_
#define QUILLBAX_LINUX_DESKTOP_DESKTOP_DIALOG_H_

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "launchers/prefix_search.h"
#include "linux_desktop/session_displays.h"
#include "patch/dialog.h"

namespace quillbax {

// The displays to show dialogs on when the program was started from the desktop (a file
// manager, a launcher's menu): it has no controlling terminal, and a graphical session takes
// its connections. Nothing for a command typed in a terminal, whatever its output goes to: a
// script is never asked a question.
std::optional<Displays> DesktopSession();

// The message in a desktop dialog, as the Windows program shows it: titled "Error" or
// "Information", the Russian text, the icon of its kind and one "OK". Shown by a dialog tool
// the desktop already has: zenity, then kdialog, then xmessage (X only); the first that shows
// it is used, and no toolkit is linked in. Where none can (none is installed, or none could
// open its window), the message goes to `fallback`, as a run from a terminal shows it. The box
// shows, after the game's message (its lines as they stand) and an empty line, the reason where
// there is one (for an error what happened and what to do; for a success what a player should
// know of it): `box_reason`, the desktop's words for it, or, where that is empty, `reason`,
// broken into lines that fit the narrowest screens (BreakLines). What a dialog showed (the tool,
// the title and the message) goes to standard error too, followed by `reason` on one line, for
// the session's log: the terminal's words, commands and all.
class DesktopDialog final : public Dialog {
 public:
  DesktopDialog(const Displays& displays, Dialog& fallback, std::string reason,
                std::string box_reason = {})
      : displays_(displays),
        fallback_(fallback),
        reason_(std::move(reason)),
        box_reason_(std::move(box_reason)) {}

  void Show(DialogKind kind, std::string_view cp1251_text) override;

 private:
  Displays displays_;
  Dialog& fallback_;
  std::string reason_;
  std::string box_reason_;
};

// The player's answer to a question put in a desktop dialog.
struct DesktopAnswer {
  enum class Kind {
    kNotAsked,   // no dialog tool could put the question
    kCancelled,  // the player closed the dialog without an answer
    kPicked,
  };
  Kind kind = Kind::kNotAsked;
  std::size_t index = 0;  // AskWhichPrefix: which of the prefixes
  std::string folder;     // AskForPrefixFolder: the folder picked, absolute
};

// Whether kdialog, which says `version` when asked `kdialog --version`, returns the folder its
// folder chooser picks in a session whose XDG_CURRENT_DESKTOP is `current_desktop`. Under
// Plasma it uses Plasma's own file dialog, which does. Elsewhere kdialog on Qt 5 (before
// 24.02, its first release on Qt 6) falls back to Qt's own dialog, which opens the folder
// picked instead and never returns one; kdialog on Qt 6 returns it.
inline constexpr int kFirstKdialogOnQt6 = 24;
bool KdialogChoosesFolders(std::string_view version, std::string_view current_desktop);

// Asks which of `prefixes` (each shown with its launcher and folder) holds the copy to patch.
DesktopAnswer AskWhichPrefix(const Displays& displays,
                             std::span<const launchers::FoundPrefix> prefixes);

// Asks for the folder of the game's Wine prefix (zenity or kdialog: xmessage cannot), starting
// in `start`. kdialog is asked only where KdialogChoosesFolders.
DesktopAnswer AskForPrefixFolder(const Displays& displays, const std::string& start);

}  // namespace quillbax

#endif  // QUILLBAX_LINUX_DESKTOP_DESKTOP_DIALOG_H_
