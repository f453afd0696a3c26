#include "linux_desktop/search_progress.h"

#include <unistd.h>

#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "linux_desktop/desktop_tools.h"
#include "linux_desktop/dialog_tool.h"
#include "linux_texts/terminal_text.h"
#include "linux_texts/texts.h"
#include "platform/file_reading-posix.h"
#include "platform/signals_held-posix.h"

namespace quillbax {
namespace {

// The tools that show a progress window, in the order they are tried.
std::vector<const DialogTool*> ProgressTools() {
  std::vector<const DialogTool*> tools;
  for (const DialogTool* tool : kDialogTools) {
    if (tool->progress) tools.push_back(tool);
  }
  return tools;
}

// kdialog names the helper it leaves its progress window to by the helper's D-Bus service:
// "org.kde.kdialog-<pid> /ProgressDialog". That helper, where kdialog has named it and the
// process of that number is still a kdialog one, is to end with the window.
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
  const DialogTool& tool = *ProgressTools()[tool_];
  if (tool.progress_helper && !window_->ends_another()) EndKdialogHelperWith(*window_);
  if (tool.progress_text) {
    window_->Tell(tool.progress_text(Say(texts::kLookingWindow, {std::to_string(looked_into)})));
  }
}

void SearchProgressReport::Show(std::size_t looked_into) {
  if (desktop_) {
    const std::string title = Say(texts::kLookingTitle);
    const std::string text = Say(texts::kLookingWindow, {std::to_string(looked_into)});
    const std::vector<const DialogTool*> tools = ProgressTools();
    for (; tool_ < tools.size(); ++tool_) {
      const DialogTool& tool = *tools[tool_];
      // Until a helper is known, ending the program would leave its window behind: the signals
      // that end it wait (for a second at most).
      std::optional<SignalsHeld> held;
      if (tool.progress_helper) held.emplace();
      window_ = std::make_unique<ToolWindow>(tool, tool.progress({title, text}));
      if (window_->Check() != ToolWindow::State::kNotShown) {
        if (tool.progress_helper) AwaitKdialogHelper(*window_);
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
  window_->Check();
  if (ProgressTools()[tool_]->progress_helper && !window_->ends_another()) {
    EndKdialogHelperWith(*window_);
  }
  window_->Close();
  window_.reset();
}

}  // namespace quillbax
