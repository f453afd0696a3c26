#include "linux_desktop/desktop_tools.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "linux_texts/texts.h"

namespace quillbax {
namespace {

// Appended piece by piece: GCC 12 at -O3 takes a literal + string for an overlapping copy (a
// false -Wrestrict).
std::string Joined(std::string_view first, std::string_view second) {
  std::string joined(first);
  joined += second;
  return joined;
}

std::string Number(std::size_t index) { return std::to_string(index + 1); }

}  // namespace

const DialogTool kZenity = {
    .program = "zenity",
    // zenity 3 (GTK 3), zenity 4 (GTK 4).
    .refusals = {"cannot open display", "Failed to open display"},
    .message =
        [](const MessageWindow& window) {
          return ToolArguments{"zenity",
                               window.error ? "--error" : "--info",
                               Joined("--title=", window.title),
                               Joined("--text=", window.text),
                               "--no-markup",
                               "--no-wrap",
                               "--ok-label=OK"};
        },
    // A plain list, where the row picked is the row highlighted: zenity 4's radio list moves its
    // highlight with the arrow keys but keeps its mark, which OK returns, where it was. The
    // hidden first column is the number it prints.
    .choice =
        [](const ChoiceWindow& window) {
          ToolArguments arguments = {"zenity",
                                     "--list",
                                     Joined("--title=", window.title),
                                     Joined("--text=", window.text),
                                     "--width=720",
                                     "--height=360",
                                     "--column=#",
                                     Joined("--column=", Say(texts::kLauncherColumn)),
                                     Joined("--column=", Say(texts::kPrefixColumn)),
                                     "--hide-column=1",
                                     "--print-column=1"};
          for (std::size_t i = 0; i < window.prefixes.size(); ++i) {
            const launchers::FoundPrefix& prefix = window.prefixes[i];
            arguments.insert(arguments.end(), {Number(i), prefix.launcher, prefix.folder});
          }
          return arguments;
        },
    .folder =
        [](const FolderWindow& window) {
          return ToolArguments{"zenity", "--file-selection", "--directory",
                               Joined("--title=", window.title),
                               Joined("--filename=", window.start)};
        },
    // --auto-close: the window ends as its standard input does, which ends with this process,
    // however it ends (SIGKILL too).
    .progress =
        [](const ProgressWindow& window) {
          return ToolArguments{"zenity",
                               "--progress",
                               "--pulsate",
                               "--no-cancel",
                               "--auto-close",
                               "--width=480",
                               Joined("--title=", window.title),
                               Joined("--text=", window.text)};
        },
    // A line that starts with "#" is its new text.
    .progress_text = [](std::string_view text) { return Joined("#", text); },
};

const DialogTool kKdialog = {
    .program = "kdialog",
    // Qt 5 and Qt 6 alike; it aborts after saying so.
    .refusals = {"could not connect to display"},
    .message =
        [](const MessageWindow& window) {
          return ToolArguments{"kdialog", "--title", std::string(window.title),
                               window.error ? "--error" : "--msgbox", std::string(window.text)};
        },
    // It prints the number of the row picked.
    .choice =
        [](const ChoiceWindow& window) {
          ToolArguments arguments = {"kdialog", "--title", std::string(window.title), "--radiolist",
                                     std::string(window.text)};
          for (std::size_t i = 0; i < window.prefixes.size(); ++i) {
            const launchers::FoundPrefix& prefix = window.prefixes[i];
            arguments.insert(arguments.end(), {Number(i), prefix.launcher + ": " + prefix.folder,
                                               i == 0 ? "on" : "off"});
          }
          return arguments;
        },
    .folder =
        [](const FolderWindow& window) {
          return ToolArguments{"kdialog", "--title", std::string(window.title),
                               "--getexistingdirectory", std::string(window.start)};
        },
    .progress =
        [](const ProgressWindow& window) {
          return ToolArguments{"kdialog",
                               "--title",
                               std::string(window.title),
                               "--progressbar",
                               std::string(window.text),
                               "0"};
        },
    .progress_helper = true,
};

// A button of its own for each choice, past the statuses it uses itself (0, 1).
constexpr int kXmessageFirstChoice = 101;

const DialogTool kXmessage = {
    .program = "xmessage",
    .x_only = true,
    .refusals = {"Can't open display"},
    .message =
        [](const MessageWindow& window) {
          return ToolArguments{
              "xmessage", "-center",  "-title", std::string(window.title), "-buttons",
              "OK:0",     "-default", "OK",     std::string(window.text)};
        },
    // The prefixes listed in its text, one button each, then Cancel (status 1).
    .choice =
        [](const ChoiceWindow& window) {
          std::string buttons, listed = Joined(window.text, "\n");
          for (std::size_t i = 0; i < window.prefixes.size(); ++i) {
            const launchers::FoundPrefix& prefix = window.prefixes[i];
            // Appended piece by piece: GCC 12 at -O3 takes "\n" + string for an overlapping
            // copy (a false -Wrestrict).
            listed += '\n';
            listed += Number(i) + ". " + prefix.launcher + ": " + prefix.folder;
            buttons +=
                Number(i) + ":" + std::to_string(kXmessageFirstChoice + static_cast<int>(i)) + ",";
          }
          return ToolArguments{"xmessage", "-center",
                               "-title",   std::string(window.title),
                               "-buttons", buttons + Say(texts::kCancel) + ":1",
                               listed};
        },
    // One button a prefix: with more, only zenity or kdialog asks.
    .most_choices = 9,
    .first_choice_status = kXmessageFirstChoice,
};

bool SaysRefused(const DialogTool& tool, std::string_view error) {
  return std::any_of(tool.refusals.begin(), tool.refusals.end(), [&](std::string_view saying) {
    return !saying.empty() && error.find(saying) != std::string_view::npos;
  });
}

ToolRun ReadToolRun(const DialogTool& tool, const ToolEnd& end, std::string_view output,
                    std::string_view error, std::size_t choices) {
  if (SaysRefused(tool, error)) return {ToolEnding::kRefused, {}};
  if (end.by_signal || end.status == 1) return {ToolEnding::kClosed, {}};
  if (end.status == 0) {
    if (output.ends_with('\n')) output.remove_suffix(1);
    return {ToolEnding::kAnswered, std::string(output)};
  }
  const int choice = end.status - tool.first_choice_status;
  if (tool.first_choice_status > 0 && choice >= 0 && static_cast<std::size_t>(choice) < choices) {
    return {ToolEnding::kAnswered, Number(static_cast<std::size_t>(choice))};
  }
  return {ToolEnding::kFailed, {}};
}

}  // namespace quillbax
