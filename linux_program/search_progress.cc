#include "linux_program/search_progress.h"

#include <unistd.h>

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "linux_program/terminal_text.h"
#include "linux_program/texts.h"
#include "platform/file_reading-posix.h"
#include "platform/signals_held-posix.h"

namespace quillbax {
namespace {

enum class ProgressTool { kZenity, kKdialog, kNone };

std::vector<std::string> Arguments(ProgressTool tool, std::size_t looked_into) {
  const std::string title = Say(texts::kLookingTitle);
  const std::string text = Say(texts::kLookingWindow, {std::to_string(looked_into)});
  switch (tool) {
    case ProgressTool::kZenity:
      // --auto-close: the window ends as its standard input does, which ends with this
      // process, however it ends (SIGKILL too).
      return {"zenity",       "--progress",  "--pulsate",        "--no-cancel",
              "--auto-close", "--width=480", "--title=" + title, "--text=" + text};
    case ProgressTool::kKdialog:
      return {"kdialog", "--title", title, "--progressbar", text, "0"};
    case ProgressTool::kNone:
      break;
  }
  return {};
}

// With a session bus, kdialog leaves its progress window to a helper process, outside its
// process group, and ends at once, naming the helper's D-Bus service: "org.kde.kdialog-<pid>
// /ProgressDialog". That helper, where kdialog has named it and the process of that number is
// still a kdialog one, is to end with the window.
void EndKdialogHelperWith(ToolWindow& window) {
  std::string_view output = window.output();
  constexpr std::string_view kService = "org.kde.kdialog-";
  const std::size_t at = output.find(kService);
  if (at == std::string_view::npos) return;
  output.remove_prefix(at + kService.size());
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(output.data(), output.data() + output.size(), pid);
  if (error != std::errc() || pid <= 1) return;
  const std::optional<std::string> name = ReadWholeFile("/proc/" + std::to_string(pid) + "/comm");
  if (name && name->starts_with("kdialog")) window.EndWithIt(pid);
}

// kdialog names its helper as it ends, soon after it starts; without a session bus it keeps
// its window itself and does not end. Waits a second at most for either.
void AwaitKdialogHelper(ToolWindow& window) {
  for (int i = 0; !window.ended() && window.output().empty() && i < 20; ++i) {
    ::usleep(50'000);
    window.Check();
  }
  EndKdialogHelperWith(window);
}

}  // namespace

SearchProgressReport::SearchProgressReport(const std::optional<Displays>& desktop)
    : desktop_(desktop), start_(std::chrono::steady_clock::now()) {}

void SearchProgressReport::operator()(std::size_t looked_into) {
  if (!shown_) {
    if (std::chrono::steady_clock::now() - start_ < kSearchQuiet) return;
    shown_ = true;
    Show(looked_into);
    return;
  }
  if (!window_) return;
  // A tool that could not open its window after all gives way to the next.
  if (window_->Check() == ToolWindow::State::kNotShown) {
    window_.reset();
    ++tool_;
    Show(looked_into);
    return;
  }
  const bool kdialog = static_cast<ProgressTool>(tool_) == ProgressTool::kKdialog;
  if (kdialog && !window_->ends_another()) EndKdialogHelperWith(*window_);
  // zenity takes a line that starts with "#" for its new text.
  if (static_cast<ProgressTool>(tool_) == ProgressTool::kZenity) {
    // Appended piece by piece: GCC 12 at -O3 takes "#" + string for an overlapping copy (a false
    // -Wrestrict).
    std::string line = "#";
    line += Say(texts::kLookingWindow, {std::to_string(looked_into)});
    window_->Tell(line);
  }
}

void SearchProgressReport::Show(std::size_t looked_into) {
  if (desktop_) {
    for (; static_cast<ProgressTool>(tool_) != ProgressTool::kNone; ++tool_) {
      // Until kdialog's helper is known, ending the program would leave its window behind: the
      // signals that end it wait (for a second at most).
      std::optional<SignalsHeld> held;
      const bool kdialog = static_cast<ProgressTool>(tool_) == ProgressTool::kKdialog;
      if (kdialog) held.emplace();
      window_ =
          std::make_unique<ToolWindow>(Arguments(static_cast<ProgressTool>(tool_), looked_into));
      if (window_->Check() != ToolWindow::State::kNotShown) {
        if (kdialog) AwaitKdialogHelper(*window_);
        return;
      }
      window_.reset();
    }
  } else if (!::isatty(STDERR_FILENO)) {
    return;
  }
  SayOnStandardError(Say(texts::kLooking, {std::to_string(looked_into)}));
}

void SearchProgressReport::Close() {
  if (!window_) return;
  const bool kdialog = static_cast<ProgressTool>(tool_) == ProgressTool::kKdialog;
  window_->Check();
  if (kdialog && !window_->ends_another()) EndKdialogHelperWith(*window_);
  window_->Close();
  window_.reset();
}

}  // namespace quillbax
