#ifndef QUILLBAX_LINUX_DESKTOP_DESKTOP_TOOLS_H_
#define QUILLBAX_LINUX_DESKTOP_DESKTOP_TOOLS_H_

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "launchers/prefix_search.h"

namespace quillbax {

// The desktop's dialog tools as data: for each, its command line for each kind of window, its
// words for a display it could not open, and how its end reads as the player's answer.

// The windows the dialogs put up, each with what it shows.
struct MessageWindow {
  bool error = false;  // an error's icon, else information's
  std::string_view title, text;
};
struct ChoiceWindow {  // which of the prefixes, each shown with its launcher and folder
  std::string_view title, text;
  std::span<const launchers::FoundPrefix> prefixes;
};
struct FolderWindow {  // a folder chooser, starting in `start`
  std::string_view title, start;
};
struct ProgressWindow {  // left showing while the program goes on
  std::string_view title, text;
};

using ToolArguments = std::vector<std::string>;

// One dialog tool. A window it cannot show has no command line (nullptr).
struct DialogTool {
  std::string_view program;  // also the first of each command line, looked up in PATH
  bool x_only = false;       // shows nothing but on an X server
  // What it says on standard error when it could not open its window: no display, or one that
  // refused it.
  std::array<std::string_view, 2> refusals = {};
  ToolArguments (*message)(const MessageWindow&) = nullptr;
  ToolArguments (*choice)(const ChoiceWindow&) = nullptr;
  std::size_t most_choices = 0;  // the most prefixes its choice offers; 0 for any number
  ToolArguments (*folder)(const FolderWindow&) = nullptr;
  ToolArguments (*progress)(const ProgressWindow&) = nullptr;
  // The line to write to its progress window's standard input for a new text; nullptr where
  // its text stays as it was started.
  std::string (*progress_text)(std::string_view text) = nullptr;
  // With a session bus, its progress window is left to a helper process outside its process
  // group, and the tool ends at once, naming the helper on standard output (kdialog).
  bool progress_helper = false;
  // Where it answers a choice by its exit status: the status of the first choice, the next
  // choice's one more. 0 where it prints the choice's number instead.
  int first_choice_status = 0;
};

extern const DialogTool kZenity, kKdialog, kXmessage;

// The tools in the order they are tried: the first that shows a window is used.
inline constexpr std::array<const DialogTool*, 3> kDialogTools = {&kZenity, &kKdialog, &kXmessage};

// How a dialog tool's run ended, as far as the player is concerned.
enum class ToolEnding {
  kFailed,    // not installed, or failed before showing anything
  kRefused,   // could not open its window: no display, or one that refused it
  kClosed,    // shown, then closed without an answer: Esc, the close box, Cancel, or killed
  kAnswered,  // shown and answered: OK, or a choice
};

// Whether the player saw the window.
inline bool WasShown(ToolEnding ending) {
  return ending == ToolEnding::kClosed || ending == ToolEnding::kAnswered;
}

struct ToolRun {
  ToolEnding ending = ToolEnding::kFailed;
  // Where answered: the line the tool printed, without its line feed (a choice's number, the
  // folder picked, kdialog's version), or the number of the choice its exit status names.
  std::string answer;
};

// How a tool's process ended, as its parent saw it.
struct ToolEnd {
  bool by_signal = false;
  int status = 0;  // its exit status, where it exited
};

// What a run of `tool` that ended so means, given what it wrote on standard output and error and
// how many `choices` the window offered. Every tool exits with 0 for an answer and 1 both for
// "closed" and for "could not open a window", told apart by its `refusals`; a tool that
// answers by its exit status has a status of its own for each choice. A tool killed by a
// signal was showing its window unless it said otherwise first: killed while shown, it counts
// as closed, so the same question is never put twice. Any other status: it failed.
ToolRun ReadToolRun(const DialogTool& tool, const ToolEnd& end, std::string_view output,
                    std::string_view error, std::size_t choices = 0);

// Whether `tool`'s standard error says it could not open its window.
bool SaysRefused(const DialogTool& tool, std::string_view error);

}  // namespace quillbax

#endif  // QUILLBAX_LINUX_DESKTOP_DESKTOP_TOOLS_H_
