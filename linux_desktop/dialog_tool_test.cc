#include "linux_desktop/dialog_tool.h"

#include "linux_desktop/desktop_dialog.h"
#include "linux_desktop/tool_process.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <locale.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "test/environment_setting.h"

namespace quillbax {
namespace {

// Stand-ins for a dialog tool: a shell script that ends as the real tool ends, read as that
// tool's end is read.
TEST(RunDialogTool, TellsAnAnswerFromAClosedDialogFromOneThatWasNeverShown) {
  const struct {
    const char* name;
    const DialogTool& tool;
    const char* script;
    ToolEnding ending;
    std::string answer;
  } cases[] = {
      {"OK", kZenity, "exit 0", ToolEnding::kAnswered, ""},
      {"a choice", kZenity, "echo 2; exit 0", ToolEnding::kAnswered, "2"},
      {"Esc or Cancel", kKdialog, "exit 1", ToolEnding::kClosed, ""},
      {"zenity without a display", kZenity,
       "echo '(zenity:1): Gtk-WARNING **: 18:23:26.949: cannot open display: :77' >&2; exit 1",
       ToolEnding::kRefused, ""},
      {"zenity 4 refused by the display (a wrong cookie)", kZenity,
       "echo 'Invalid MIT-MAGIC-COOKIE-1 key' >&2; "
       "echo '(zenity:7): Gtk-WARNING **: 16:10:27.685: Failed to open display' >&2; exit 1",
       ToolEnding::kRefused, ""},
      {"xmessage without a display", kXmessage,
       "echo \"Error: Can't open display: :77\" >&2; exit 1", ToolEnding::kRefused, ""},
      {"kdialog without a display, aborted", kKdialog,
       "echo 'qt.qpa.xcb: could not connect to display :77' >&2; kill -ABRT $$",
       ToolEnding::kRefused, ""},
      {"killed while showing", kZenity, "kill -TERM $$", ToolEnding::kClosed, ""},
      {"a warning is no failure", kZenity, "echo 'Gtk-WARNING **: theme' >&2; exit 1",
       ToolEnding::kClosed, ""},
      {"another failure", kKdialog, "exit 5", ToolEnding::kFailed, ""},
      {"xmessage's button", kXmessage, "exit 102", ToolEnding::kAnswered, "2"},
      {"a status that is not a button", kXmessage, "exit 103", ToolEnding::kFailed, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ToolRun run = RunDialogTool(c.tool, {"sh", "-c", c.script}, 2);
    EXPECT_EQ(run.ending, c.ending);
    EXPECT_EQ(run.answer, c.answer);
  }
}

TEST(RunDialogTool, AToolThatIsNotInstalledIsNotShown) {
  EXPECT_EQ(RunDialogTool(kZenity, {"quillbax-no-such-dialog-tool"}).ending, ToolEnding::kFailed);
}

TEST(RunDialogTool, ReadsALongAnswerWhileTheToolWritesItsErrorsToo) {
  // More than a pipe holds on each stream: the tool must not block on either. What it says on
  // standard error is passed on to ours: sent nowhere for this test.
  std::fflush(stderr);
  const int saved_error = ::dup(STDERR_FILENO);
  const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  ::dup2(nowhere, STDERR_FILENO);
  const ToolRun run = RunDialogTool(
      kZenity,
      {"sh", "-c", "head -c 300000 /dev/zero | tr '\\0' e >&2; head -c 200000 /dev/zero; exit 0"});
  std::fflush(stderr);
  ::dup2(saved_error, STDERR_FILENO);
  ::close(saved_error);
  ::close(nowhere);
  EXPECT_EQ(run.ending, ToolEnding::kAnswered);
  EXPECT_EQ(run.answer.size(), std::size_t{64 << 10});
}

TEST(RunDialogTool, StartsTheToolWithDefaultSignalsWhateverThisProcessIgnores) {
  const auto previous_pipe = std::signal(SIGPIPE, SIG_IGN);
  const auto previous_io = std::signal(SIGIO, SIG_IGN);
  sigset_t blocked, old_mask;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGTERM);
  sigprocmask(SIG_BLOCK, &blocked, &old_mask);
  // grep in the shell's place reads what the tool was started with. The shell's own state, read
  // by a child of it, can be the shell's while it starts that child (dash blocks every signal
  // around vfork), and a busy machine lets the child read it then.
  const ToolRun run =
      RunDialogTool(kZenity, {"sh", "-c", "exec grep -E '^Sig(Ign|Blk):' /proc/self/status"});
  sigprocmask(SIG_SETMASK, &old_mask, nullptr);
  std::signal(SIGPIPE, previous_pipe);
  std::signal(SIGIO, previous_io);
  // glibc keeps its own two signals (32, 33) ignored in the child; it takes them over itself.
  EXPECT_EQ(run.answer, "SigBlk:\t0000000000000000\nSigIgn:\t0000000180000000");
}

// A tool reads the UTF-8 texts it is given in its locale's character set: it starts in one
// that takes them, whatever locale the session names, with the rest of the session's settings.
// A locale this process cannot load is known to be missing only where it loads C.UTF-8 (not
// so under QEMU, whose guest reads the host's locales as its own C library's).
TEST(RunDialogTool, StartsTheToolInALocaleThatReadsUtf8) {
  const locale_t c_utf8 = ::newlocale(LC_ALL_MASK, "C.UTF-8", static_cast<locale_t>(0));
  const bool knows_locales = c_utf8 != static_cast<locale_t>(0);
  if (knows_locales) ::freelocale(c_utf8);
  const struct {
    const char* name;
    std::optional<std::string> lc_all, lang, lc_messages;
    std::string seen;       // LC_ALL|LANG|LC_MESSAGES as the tool sees them
    std::string seen_else;  // the same where this process cannot load C.UTF-8
  } cases[] = {
      {"a UTF-8 locale there", std::nullopt, "C.UTF-8", std::nullopt, "|C.UTF-8|", "|C.UTF-8|"},
      {"LC_ALL a UTF-8 locale there", "C.UTF-8", "C", std::nullopt, "C.UTF-8|C|", "C.UTF-8|C|"},
      {"a locale not generated", std::nullopt, "ru_UA.UTF-8", "ru_UA.UTF-8",
       "C.UTF-8|ru_UA.UTF-8|ru_UA.UTF-8", "|ru_UA.UTF-8|ru_UA.UTF-8"},
      {"LC_ALL a locale not generated", "xx_XX.UTF-8", "C.UTF-8", std::nullopt, "C.UTF-8|C.UTF-8|",
       "xx_XX.UTF-8|C.UTF-8|"},
      {"one category not generated", std::nullopt, "C.UTF-8", "xx_XX.UTF-8",
       "C.UTF-8|C.UTF-8|xx_XX.UTF-8", "|C.UTF-8|xx_XX.UTF-8"},
      // The C locale is built in: ASCII, which no Cyrillic text passes.
      {"the C locale", std::nullopt, "C", std::nullopt, "C.UTF-8|C|", "C.UTF-8|C|"},
      {"nothing set", std::nullopt, std::nullopt, std::nullopt, "C.UTF-8||", "C.UTF-8||"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Setting lc_all("LC_ALL", c.lc_all), lang("LANG", c.lang),
        lc_messages("LC_MESSAGES", c.lc_messages), lc_ctype("LC_CTYPE", std::nullopt);
    const ToolRun run = RunDialogTool(
        kZenity, {"sh", "-c", "printf '%s|%s|%s' \"$LC_ALL\" \"$LANG\" \"$LC_MESSAGES\""});
    EXPECT_EQ(run.answer, knows_locales ? c.seen : c.seen_else);
  }
}

TEST(KdialogChoosesFolders, OnlyWhereItsChooserReturnsTheFolder) {
  const struct {
    const char* version;
    const char* desktop;
    bool chooses;
  } cases[] = {
      {"kdialog 22.12.3", "", false},      // Debian 12, Qt 5, outside Plasma
      {"kdialog 22.12.3", "XFCE", false},  // another desktop
      {"kdialog 22.12.3", "KDE", true},    // Plasma 5: its own file dialog
      {"kdialog 22.12.3", "ubuntu:KDE", true},
      {"kdialog 22.12.3", "KDEX", false},  // not Plasma
      {"kdialog 23.08.5", "GNOME", false},
      {"kdialog 24.02.0", "", true},  // the first on Qt 6
      {"kdialog 25.04.0", "", true},  // Debian 13
      {"", "", false},                // could not say (no display, not installed)
      {"", "KDE", true},
      {"kdialog", "", false},
      {"kdialog x.1", "", false},
      {"kdialog 99999999999999.1", "", false},  // no version number anyone has
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.version) + " / " + c.desktop);
    EXPECT_EQ(KdialogChoosesFolders(c.version, c.desktop), c.chooses);
  }
}

// A progress window: a stand-in that reads its standard input to the end, noting each line.
TEST(ToolWindow, ShowsUntilClosedAndHearsWhatItIsTold) {
  char folder[] = "/tmp/quillbax-tool-window-XXXXXX";
  ASSERT_NE(::mkdtemp(folder), nullptr);
  const std::string heard = std::string(folder) + "/heard";
  ToolWindow window(kZenity,
                    {"sh", "-c", "while read -r line; do echo \"$line\" >>" + heard + "; done"});
  EXPECT_EQ(window.Check(), ToolWindow::State::kShowing);
  window.Tell("#1 so far");
  window.Tell("#2 so far");
  // The stand-in reads on: wait until it has both lines, then close it.
  std::string text;
  for (int i = 0; i < 200 && text != "#1 so far\n#2 so far\n"; ++i) {
    ::usleep(10'000);
    FILE* file = std::fopen(heard.c_str(), "r");
    text.clear();
    if (file) {
      for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
      std::fclose(file);
    }
  }
  EXPECT_EQ(text, "#1 so far\n#2 so far\n");
  EXPECT_FALSE(window.ended());
  window.Close();
  EXPECT_EQ(window.Check(), ToolWindow::State::kNotShown);  // nothing left to show
  window.Tell("#3");                                        // to nobody: no SIGPIPE
  std::remove(heard.c_str());
  ::rmdir(folder);
}

TEST(ToolWindow, ToldApartByWhatTheToolSaysAsItEnds) {
  const struct {
    const char* name;
    const DialogTool& tool;
    const char* script;
    ToolWindow::State state;
  } cases[] = {
      {"zenity 4 refused", kZenity, "echo 'Gtk-WARNING **: Failed to open display' >&2; exit 1",
       ToolWindow::State::kNotShown},
      {"kdialog without a display", kKdialog,
       "echo 'qt.qpa.xcb: could not connect to display' >&2; kill -ABRT $$",
       ToolWindow::State::kNotShown},
      {"another failure", kZenity, "exit 3", ToolWindow::State::kNotShown},
      // kdialog with a session bus hands its window to a helper, names it and ends.
      {"left to a helper", kKdialog, "echo 'org.kde.kdialog-4242 /ProgressDialog'; exit 0",
       ToolWindow::State::kShowing},
      {"closed by the player", kZenity, "exit 1", ToolWindow::State::kShowing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ToolWindow window(c.tool, {"sh", "-c", c.script});
    for (int i = 0; i < 500 && !window.ended(); ++i) {
      window.Check();
      ::usleep(10'000);
    }
    ASSERT_TRUE(window.ended());
    EXPECT_EQ(window.Check(), c.state);
  }
  // Not installed: posix_spawnp says so, or (under Valgrind, whose vfork cannot) the child ends
  // with 127.
  ToolWindow missing(kZenity, {"quillbax-no-such-dialog-tool"});
  // Within 30 s: under Valgrind on a busy machine, the child's start and end are slow.
  for (int i = 0; i < 3000 && missing.Check() == ToolWindow::State::kShowing; ++i) {
    ::usleep(10'000);
  }
  EXPECT_EQ(missing.Check(), ToolWindow::State::kNotShown);
}

// Whether process `pid` is gone (or a zombie, ended and not yet reaped by its parent), within
// ten seconds.
bool Gone(pid_t pid) {
  for (int i = 0; i < 1000; ++i) {
    FILE* file = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (!file) return true;
    std::string stat;
    for (int c; (c = std::fgetc(file)) != EOF;) stat += static_cast<char>(c);
    std::fclose(file);
    const std::size_t state = stat.rfind(") ");
    if (state != std::string::npos && stat.substr(state + 2, 1) == "Z") return true;
    ::usleep(10'000);
  }
  return false;
}

// A progress window whose tool starts a process in its own group and leaves another outside it
// (as kdialog leaves its window to a helper in a session of its own), named by EndWithIt: both
// end with the window, closed or ended as the program ends by a signal.
TEST(ToolWindow, WhatTheToolStartedEndsWithIt) {
  for (const bool by_signal : {false, true}) {
    SCOPED_TRACE(by_signal ? "ended as the program is by a signal" : "closed");
    ToolWindow window(kKdialog,
                      {"sh", "-c", "sleep 600 & echo $!; setsid sleep 600 & echo $!; wait"});
    pid_t in_group = 0, helper = 0;
    for (int i = 0; i < 1000 && helper == 0; ++i) {
      window.Check();
      std::istringstream(window.output()) >> in_group >> helper;
      if (helper == 0) ::usleep(10'000);
    }
    ASSERT_GT(in_group, 1);
    ASSERT_GT(helper, 1);
    window.EndWithIt(helper);
    if (by_signal) {
      EndDialogTools();
    } else {
      window.Close();
    }
    EXPECT_TRUE(Gone(in_group));
    EXPECT_TRUE(Gone(helper));
    window.Close();
  }
}

}  // namespace
}  // namespace quillbax
