/*
 * Checks both directions of talking to a dialog tool: a window's contents turned into a command
 * line, and the tool's end turned into an answer. CommandLine calls the DialogTool member for the
 * asked window, and its result is compared with a list written out in full. ReadToolRun is fed
 * made-up ends and output. The tables meet in xmessage's button statuses, which the first sets and
 * the second reads back.
 */
#include "linux_desktop/desktop_tools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launchers/prefix_search.h"
#include "linux_texts/texts.h"

namespace quillbax {
namespace {

// A failing row's trace prints these as numbers, so window 2 is kChoice.
enum class Window { kInformation, kError, kChoice, kFolder, kProgress };

// What each window shows in these tests: a text of several lines, Cyrillic in a folder's name.
const launchers::FoundPrefix kPrefixes[] = {{"Wine", "/home/p/.wine"},
                                            {"Lutris", "/home/p/Games/Квилл"}};
// The line feed and the spaces must arrive inside a single argument, and the Cyrillic bytes
// unchanged.
constexpr std::string_view kText = "Игра: The Quillbax Show\nstill one argument";

// `tool`'s command line for `window`; nothing where it has none.
ToolArguments CommandLine(const DialogTool& tool, Window window) {
  switch (window) {
    case Window::kInformation:
    case Window::kError:
      // A window the tool lacks is a null member, so it is tested before the call; xmessage's
      // folder and progress rows expect the empty list this gives.
      if (!tool.message) return {};
      return tool.message({window == Window::kError, "Title", kText});
    case Window::kChoice:
      return tool.choice ? tool.choice({"Which?", kText, kPrefixes}) : ToolArguments();
    case Window::kFolder:
      return tool.folder ? tool.folder({"Where?", "/home/p/"}) : ToolArguments();
    case Window::kProgress:
      return tool.progress ? tool.progress({"Looking", kText}) : ToolArguments();
  }
  return {};
}

TEST(DialogTools, EachToolsCommandLineForEachWindow) {
  const std::string text(kText);
  // Looked up rather than spelled out, so the expected rows follow the wording of the texts.
  const std::string launcher = Say(texts::kLauncherColumn), prefix = Say(texts::kPrefixColumn),
                    cancel = Say(texts::kCancel);
  // Choices are numbered from 1, and each tool hands the number back its own way. zenity gets
  // three cells a row, hides the first and prints it, so picking Lutris prints 2. kdialog gets a
  // tag, a label and on or off for each, the first being on. xmessage answers by exit status, 100
  // plus the number: Lutris is 2:102, clear of Cancel's 1.
  const struct {
    const DialogTool& tool;
    Window window;
    ToolArguments arguments;  // empty: the tool does not show that window
  } cases[] = {
      {kZenity,
       Window::kInformation,
       {"zenity", "--info", "--title=Title", "--text=" + text, "--no-markup", "--no-wrap",
        "--ok-label=OK"}},
      {kZenity,
       Window::kError,
       {"zenity", "--error", "--title=Title", "--text=" + text, "--no-markup", "--no-wrap",
        "--ok-label=OK"}},
      {kZenity,
       Window::kChoice,
       {"zenity", "--list", "--title=Which?", "--text=" + text, "--width=720", "--height=360",
        "--column=#", "--column=" + launcher, "--column=" + prefix, "--hide-column=1",
        "--print-column=1", "1", "Wine", "/home/p/.wine", "2", "Lutris", "/home/p/Games/Квилл"}},
      {kZenity,
       Window::kFolder,
       {"zenity", "--file-selection", "--directory", "--title=Where?", "--filename=/home/p/"}},
      {kZenity,
       Window::kProgress,
       {"zenity", "--progress", "--pulsate", "--no-cancel", "--auto-close", "--width=480",
        "--title=Looking", "--text=" + text}},
      {kKdialog, Window::kInformation, {"kdialog", "--title", "Title", "--msgbox", text}},
      {kKdialog, Window::kError, {"kdialog", "--title", "Title", "--error", text}},
      {kKdialog,
       Window::kChoice,
       {"kdialog", "--title", "Which?", "--radiolist", text, "1", "Wine: /home/p/.wine", "on", "2",
        "Lutris: /home/p/Games/Квилл", "off"}},
      {kKdialog,
       Window::kFolder,
       {"kdialog", "--title", "Where?", "--getexistingdirectory", "/home/p/"}},
      {kKdialog, Window::kProgress, {"kdialog", "--title", "Looking", "--progressbar", text, "0"}},
      {kXmessage,
       Window::kInformation,
       {"xmessage", "-center", "-title", "Title", "-buttons", "OK:0", "-default", "OK", text}},
      {kXmessage,
       Window::kError,
       {"xmessage", "-center", "-title", "Title", "-buttons", "OK:0", "-default", "OK", text}},
      {kXmessage,
       Window::kChoice,
       {"xmessage", "-center", "-title", "Which?", "-buttons", "1:101,2:102," + cancel + ":1",
        text + "\n\n1. Wine: /home/p/.wine\n2. Lutris: /home/p/Games/Квилл"}},
      {kXmessage, Window::kFolder, {}},
      {kXmessage, Window::kProgress, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tool.program) + ", window " +
                 std::to_string(static_cast<int>(c.window)));
    EXPECT_EQ(CommandLine(c.tool, c.window), c.arguments);
  }
}

TEST(DialogTools, OnlyZenitysProgressWindowTakesANewText) {
  ASSERT_TRUE(kZenity.progress_text);
  // zenity --progress takes an input line that starts with # as its new text; the line feed is
  // left out here because ToolWindow::Tell adds it.
  EXPECT_EQ(kZenity.progress_text("2 so far"), "#2 so far");
  EXPECT_FALSE(kKdialog.progress_text);
}

// The first member says whether a signal ended the tool; the second is the exit status, or for a
// signal its number, here SIGTERM and SIGABRT.
constexpr ToolEnd Exit(int status) { return {false, status}; }
constexpr ToolEnd kKilled = {true, 15}, kAborted = {true, 6};

TEST(ReadToolRun, EachToolsEndAsTheAnswer) {
  using enum ToolEnding;
  // The rows also fix which rule wins. The tool's own words of refusal outweigh a status of 0 with
  // output, and a signal without them counts as closed. With 2 choices xmessage's 101 and 102
  // answer 1 and 2, while 100 and 103 lie just outside and fail; with 0 choices 101 fails too.
  const struct {
    const char* name;
    const DialogTool& tool;
    ToolEnd end;
    const char *output, *error;
    std::size_t choices;  // how many the window offered
    ToolEnding ending;
    const char* answer;
  } cases[] = {
      {"OK", kZenity, Exit(0), "", "", 0, kAnswered, ""},
      {"a row's number", kZenity, Exit(0), "2\n", "", 2, kAnswered, "2"},
      {"only the last line feed dropped", kKdialog, Exit(0), "/a\n\n", "", 0, kAnswered, "/a\n"},
      {"Cancel or Esc", kKdialog, Exit(1), "", "", 0, kClosed, ""},
      {"killed while shown", kZenity, kKilled, "", "", 0, kClosed, ""},
      {"zenity 3 refused", kZenity, Exit(1), "", "Gtk-WARNING **: cannot open display: :9", 0,
       kRefused, ""},
      {"its refusal outweighs its status", kZenity, Exit(0), "1\n", "Failed to open display", 2,
       kRefused, ""},
      {"kdialog refused, aborted", kKdialog, kAborted, "", "could not connect to display :9", 0,
       kRefused, ""},
      {"another tool's words are not its own", kZenity, kAborted, "",
       "could not connect to display", 0, kClosed, ""},
      {"xmessage refused", kXmessage, Exit(1), "", "Error: Can't open display: :9", 0, kRefused,
       ""},
      {"another status", kZenity, Exit(5), "", "", 0, kFailed, ""},
      {"not installed, as the child says", kKdialog, Exit(127), "", "", 0, kFailed, ""},
      {"a printing tool's status is no choice", kZenity, Exit(101), "", "", 2, kFailed, ""},
      {"xmessage's OK", kXmessage, Exit(0), "", "", 0, kAnswered, ""},
      {"xmessage's first choice", kXmessage, Exit(101), "", "", 2, kAnswered, "1"},
      {"xmessage's last choice", kXmessage, Exit(102), "", "", 2, kAnswered, "2"},
      {"past its choices", kXmessage, Exit(103), "", "", 2, kFailed, ""},
      {"below its choices", kXmessage, Exit(100), "", "", 2, kFailed, ""},
      {"a window without choices", kXmessage, Exit(101), "", "", 0, kFailed, ""},
      {"xmessage's Cancel", kXmessage, Exit(1), "", "", 2, kClosed, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ToolRun run = ReadToolRun(c.tool, c.end, c.output, c.error, c.choices);
    EXPECT_EQ(run.ending, c.ending);
    // Checked for each ending, so output must not leak into a refusal: zenity's "1\n" beside its
    // refusal gives an empty answer.
    EXPECT_EQ(run.answer, c.answer);
  }
}

}  // namespace
}  // namespace quillbax
