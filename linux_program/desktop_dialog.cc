#include "linux_program/desktop_dialog.h"

#include <fcntl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "linux_program/dialog.h"
#include "linux_program/line_breaking.h"
#include "linux_program/terminal_text.h"
#include "linux_program/texts.h"
#include "platform/handles-posix.h"
#include "text/utf8.h"

namespace quillbax {
namespace {

// The tool's one line of output, without its newline.
std::string Line(std::string output) {
  // Takes off one newline only, so a folder whose own name ends in a newline keeps it.
  if (!output.empty() && output.back() == '\n') output.pop_back();
  return output;
}

// One way to put a question: the tool's command line, and whether it needs an X server.
struct Tool {
  std::vector<std::string> arguments;
  bool x_only = false;
  // Exit statuses passed to RunDialogTool with the command line. Only xmessage's list of prefixes
  // fills it, as its buttons answer by status and not by output.
  std::vector<int> answers = {};
};

// Puts the question with the first of `tools` that can show it on `displays`; `shown_by`
// names the tool that did.
ToolRun Ask(const Displays& displays, const std::vector<Tool>& tools,
            std::string* shown_by = nullptr) {
  for (const Tool& tool : tools) {
    if (tool.x_only ? !displays.x11 : !displays.any()) continue;
    ToolRun run = RunDialogTool(tool.arguments, tool.answers);
    if (run.ending != ToolRun::Ending::kNotShown) {
      if (shown_by) *shown_by = tool.arguments.front();
      return run;
    }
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
  const ToolRun run = RunDialogTool({"kdialog", "--version"});
  return run.ending == ToolRun::Ending::kAnswered ? Line(run.output) : std::string();
}

// xmessage's answer for the button of choice `index`, past those it uses itself (0, 1).
constexpr int kFirstChoiceStatus = 101;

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
  // /dev/tty opens only for a process with a controlling terminal, so success means there is one
  // to talk in and no dialog is wanted. O_NOCTTY keeps the probe from acquiring a terminal.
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
  const std::string message = Cp1251ToUtf8(cp1251_text);
  const std::string& why = reason_;
  const std::string shown_why = BreakLines(box_reason_.empty() ? why : box_reason_);
  const std::string text = message + (shown_why.empty() ? "" : "\n\n" + shown_why);
  std::string shown_by;
  const ToolRun run =
      Ask(displays_,
          {
              {{"zenity", error ? "--error" : "--info", "--title=" + title, "--text=" + text,
                "--no-markup", "--no-wrap", "--ok-label=OK"}},
              {{"kdialog", "--title", title, error ? "--error" : "--msgbox", text}},
              {{"xmessage", "-center", "-title", title, "-buttons", "OK:0", "-default", "OK", text},
               true},
          },
          &shown_by);
  if (run.ending == ToolRun::Ending::kNotShown) {
    fallback_.Show(kind, cp1251_text);
    return;
  }
  LogShown(shown_by, title, GameMessageForTerminal(cp1251_text));
  if (!why.empty()) SayOnStandardError(why);
}

DesktopAnswer AskWhichPrefix(const Displays& displays,
                             std::span<const launchers::FoundPrefix> prefixes) {
  const std::string title = Say(texts::kChooseTitle);
  const std::string text = Say(texts::kChooseText, {std::to_string(prefixes.size())});
  // A plain list, where the row picked is the row highlighted: zenity 4's radio list moves its
  // highlight with the arrow keys but keeps its mark, which OK returns, where it was.
  Tool zenity{{"zenity", "--list", "--title=" + title, "--text=" + text, "--width=720",
               "--height=360", "--column=#", "--column=" + Say(texts::kLauncherColumn),
               "--column=" + Say(texts::kPrefixColumn), "--hide-column=1", "--print-column=1"}};
  Tool kdialog{{"kdialog", "--title", title, "--radiolist", text}};
  std::string listed = text + "\n";
  Tool xmessage{{"xmessage", "-center", "-title", title, "-buttons"}, true};
  std::string buttons;
  for (std::size_t i = 0; i < prefixes.size(); ++i) {
    const std::string number = std::to_string(i + 1);
    const std::string& launcher = prefixes[i].launcher;
    const std::string& folder = prefixes[i].folder;
    zenity.arguments.insert(zenity.arguments.end(), {number, launcher, folder});
    kdialog.arguments.insert(kdialog.arguments.end(),
                             {number, launcher + ": " + folder, i == 0 ? "on" : "off"});
    listed += "\n" + number + ". " + launcher + ": " + folder;
    buttons += number + ":" + std::to_string(kFirstChoiceStatus + static_cast<int>(i)) + ",";
    xmessage.answers.push_back(kFirstChoiceStatus + static_cast<int>(i));
  }
  xmessage.arguments.insert(xmessage.arguments.end(),
                            {buttons + Say(texts::kCancel) + ":1", listed});
  std::vector<Tool> tools = {zenity, kdialog};
  if (prefixes.size() <= kMostXmessageChoices) tools.push_back(xmessage);

  const ToolRun run = Ask(displays, tools);
  DesktopAnswer answer;
  if (run.ending == ToolRun::Ending::kNotShown) return answer;
  answer.kind = DesktopAnswer::Kind::kCancelled;
  if (run.ending != ToolRun::Ending::kAnswered) return answer;
  std::size_t picked = 0;
  if (run.status >= kFirstChoiceStatus) {
    picked = static_cast<std::size_t>(run.status - kFirstChoiceStatus + 1);
  } else {
    // zenity and kdialog print the number of the row picked; nothing when none was.
    const std::string line = Line(run.output);
    if (line.empty() || line.size() > 6 ||
        line.find_first_not_of("0123456789") != std::string::npos) {
      return answer;
    }
    picked = std::stoul(line);
  }
  if (picked < 1 || picked > prefixes.size()) return answer;
  answer.kind = DesktopAnswer::Kind::kPicked;
  answer.index = picked - 1;
  return answer;
}

DesktopAnswer AskForPrefixFolder(const Displays& displays, const std::string& start) {
  const std::string title = Say(texts::kFolderTitle);
  ToolRun run = Ask(
      displays,
      {{{"zenity", "--file-selection", "--directory", "--title=" + title, "--filename=" + start}}});
  if (run.ending == ToolRun::Ending::kNotShown && displays.any()) {
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    if (KdialogChoosesFolders(KdialogVersion(), desktop ? desktop : "")) {
      run = Ask(displays, {{{"kdialog", "--title", title, "--getexistingdirectory", start}}});
    }
  }
  DesktopAnswer answer;
  if (run.ending == ToolRun::Ending::kNotShown) return answer;
  answer.kind = DesktopAnswer::Kind::kCancelled;
  const std::string folder = Line(run.output);
  if (run.ending != ToolRun::Ending::kAnswered || folder.empty()) return answer;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(folder, error);
  if (error) return answer;
  answer.kind = DesktopAnswer::Kind::kPicked;
  answer.folder = absolute.string();
  return answer;
}

}  // namespace quillbax
