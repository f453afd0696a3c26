#ifndef QUILLBAX_LINUX_DESKTOP_SEARCH_PROGRESS_H_
#define QUILLBAX_LINUX_DESKTOP_SEARCH_PROGRESS_H_

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>

#include "linux_desktop/dialog_tool.h"
#include "linux_desktop/session_displays.h"

namespace quillbax {

// Says that the search for the game goes on, once it has taken longer than kSearchQuiet: from
// the desktop (`desktop`), in a progress window (zenity's pulsing bar, else kdialog's), whose
// text zenity keeps up with the count; else, where standard error is a terminal, in one line
// there. Where no tool can show a window, the line goes to standard error all the same, for the
// session's log. A quick search shows nothing. Close (or the destructor) takes the window away:
// call it before any question or outcome is shown.
class SearchProgressReport {
 public:
  explicit SearchProgressReport(const std::optional<Displays>& desktop);
  ~SearchProgressReport() { Close(); }
  SearchProgressReport(const SearchProgressReport&) = delete;
  SearchProgressReport& operator=(const SearchProgressReport&) = delete;

  // The search has looked into `looked_into` prefixes so far.
  void operator()(std::size_t looked_into);
  void Close();

 private:
  void Show(std::size_t looked_into);

  std::optional<Displays> desktop_;
  std::chrono::steady_clock::time_point start_;
  bool shown_ = false;    // past the quiet time: the line written, or a window tried
  std::size_t tool_ = 0;  // the window's tool, of those that show a progress window
  std::unique_ptr<ToolWindow> window_;
};

// How long a search goes on before it is said to.
inline constexpr std::chrono::milliseconds kSearchQuiet{1000};

}  // namespace quillbax

#endif  // QUILLBAX_LINUX_DESKTOP_SEARCH_PROGRESS_H_
