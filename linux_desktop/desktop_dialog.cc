#include "linux_desktop/desktop_dialog.h"

#include <fcntl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <utility>

#include "linux_desktop/desktop_tools.h"
#include "linux_desktop/dialog_tool.h"
#include "linux_desktop/line_breaking.h"
#include "linux_texts/dialog.h"
#include "linux_texts/terminal_text.h"
#include "linux_texts/texts.h"
#include "platform/handles-posix.h"
#include "text/utf8.h"

namespace quillbax {
namespace {

// The tool that showed a window, and how its run ended.
struct Asked {
  ToolRun run;
  std::string_view shown_by;
};

// Puts up a window with the first tool that can show it on `displays` and does: `command` gives
// a tool's command line for it, nothing where the tool does not show it. `choices`: how many
// the window offers.
Asked Ask(const Displays& displays, const std::function<ToolArguments(const DialogTool&)>& command,
          std::size_t choices = 0) {
  for (const DialogTool* tool : kDialogTools) {
    if (tool->x_only ? !displays.x11 : !displays.any()) continue;
    const ToolArguments arguments = command(*tool);
    if (arguments.empty()) continue;
    ToolRun run = RunDialogTool(*tool, arguments, choices);
    if (WasShown(run.ending)) return {std::move(run), tool->program};
  }
  return {};
}

// For the session's log: which tool showed the message, its title and its text.
void LogShown(const std::string& tool, const std::string& title, std::string_view text) {
  SayOnStandardError(Say(texts::kShownInWindow, {tool, title}));
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    const std::string line = ForTerminal(Shown(text.substr(0, end)));
    std::fprintf(stderr, "%s%s\n", line.empty() ? "" : "  ", line.c_str());
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  std::fflush(stderr);
}

// kdialog's version, as `kdialog --version` says it ("kdialog 22.12.3"); nothing where it
// cannot say (not installed, no display).
std::string KdialogVersion() {
  const ToolRun run = RunDialogTool(kKdialog, {"kdialog", "--version"});
  return run.ending == ToolEnding::kAnswered ? run.answer : std::string();
}

}  // namespace

bool KdialogChoosesFolders(std::string_view version, std::string_view current_desktop) {
  for (std::string_view rest = current_desktop; !rest.empty();) {
    const std::size_t end = std::min(rest.find(':'), rest.size());
    if (rest.substr(0, end) == "KDE") return true;
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  constexpr std::string_view kName = "kdialog ";
  if (!version.starts_with(kName)) return false;
  version.remove_prefix(kName.size());
  const std::size_t digits = version.find_first_not_of("0123456789");
  const std::string_view major = version.substr(0, digits);
  if (major.empty() || major.size() > 4 ||
      (digits != std::string_view::npos && version[digits] != '.')) {
    return false;
  }
  return std::stoi(std::string(major)) >= kFirstKdialogOnQt6;
}

std::optional<Displays> DesktopSession() {
  const UniqueFd terminal(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
  if (terminal.valid()) return std::nullopt;
  const Displays displays = SessionDisplays();
  if (!displays.any()) return std::nullopt;
  return displays;
}

void DesktopDialog::Show(DialogKind kind, std::string_view cp1251_text) {
  const bool error = kind == DialogKind::kError;
  const std::string title = error ? "Error" : "Information";
  // The box holds the game's message, then, after an empty line, the reason (for an error why
  // and what to do): on the desktop nobody reads standard error.
  const std::string shown_reason = BreakLines(box_reason_.empty() ? reason_ : box_reason_);
  const std::string text =
      Cp1251ToUtf8(cp1251_text) + (shown_reason.empty() ? "" : "\n\n" + shown_reason);
  const MessageWindow window = {error, title, text};
  const Asked asked = Ask(displays_, [&](const DialogTool& tool) {
    return tool.message ? tool.message(window) : ToolArguments();
  });
  if (!WasShown(asked.run.ending)) {
    fallback_.Show(kind, cp1251_text);
    return;
  }
  LogShown(std::string(asked.shown_by), title, GameMessageForTerminal(cp1251_text));
  if (!reason_.empty()) SayOnStandardError(reason_);
}

DesktopAnswer AskWhichPrefix(const Displays& displays,
                             std::span<const launchers::FoundPrefix> prefixes) {
  const std::string title = Say(texts::kChooseTitle);
  const std::string text = Say(texts::kChooseText, {std::to_string(prefixes.size())});
  const ChoiceWindow window = {title, text, prefixes};
  const auto command = [&](const DialogTool& tool) {
    const bool offered =
        tool.choice && (tool.most_choices == 0 || prefixes.size() <= tool.most_choices);
    return offered ? tool.choice(window) : ToolArguments();
  };
  const ToolRun run = Ask(displays, command, prefixes.size()).run;
  DesktopAnswer answer;
  if (!WasShown(run.ending)) return answer;
  answer.kind = DesktopAnswer::Kind::kCancelled;
  // The number of the prefix picked; nothing when none was.
  const std::string& picked = run.answer;
  if (run.ending != ToolEnding::kAnswered || picked.empty() || picked.size() > 6 ||
      picked.find_first_not_of("0123456789") != std::string::npos) {
    return answer;
  }
  const std::size_t number = std::stoul(picked);
  if (number < 1 || number > prefixes.size()) return answer;
  answer.kind = DesktopAnswer::Kind::kPicked;
  answer.index = number - 1;
  return answer;
}

DesktopAnswer AskForPrefixFolder(const Displays& displays, const std::string& start) {
  const std::string title = Say(texts::kFolderTitle);
  const FolderWindow window = {title, start};
  const auto command = [&](const DialogTool& tool) {
    if (!tool.folder) return ToolArguments();
    if (&tool == &kKdialog) {
      const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
      if (!KdialogChoosesFolders(KdialogVersion(), desktop ? desktop : "")) return ToolArguments();
    }
    return tool.folder(window);
  };
  const ToolRun run = Ask(displays, command).run;
  DesktopAnswer answer;
  if (!WasShown(run.ending)) return answer;
  answer.kind = DesktopAnswer::Kind::kCancelled;
  if (run.ending != ToolEnding::kAnswered || run.answer.empty()) return answer;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(run.answer, error);
  if (error) return answer;
  answer.kind = DesktopAnswer::Kind::kPicked;
  answer.folder = absolute.string();
  return answer;
}

}  // namespace quillbax
