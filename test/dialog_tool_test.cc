#include "linux_program/dialog_tool.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

namespace quillbax {
namespace {

using Ending = ToolRun::Ending;

// Stand-ins for a dialog tool: a shell script that ends as the real tools end.
TEST(RunDialogTool, TellsAnAnswerFromAClosedDialogFromOneThatWasNeverShown) {
  const struct {
    const char* name;
    const char* script;
    Ending ending;
    std::string output;
  } cases[] = {
      {"OK", "exit 0", Ending::kAnswered, ""},
      {"a choice", "echo 2; exit 0", Ending::kAnswered, "2\n"},
      {"Esc or Cancel", "exit 1", Ending::kClosed, ""},
      {"zenity without a display",
       "echo '(zenity:1): Gtk-WARNING **: 18:23:26.949: cannot open display: :77' >&2; exit 1",
       Ending::kNotShown, ""},
      {"xmessage without a display", "echo \"Error: Can't open display: :77\" >&2; exit 1",
       Ending::kNotShown, ""},
      {"kdialog without a display, aborted",
       "echo 'qt.qpa.xcb: could not connect to display :77' >&2; kill -ABRT $$", Ending::kNotShown,
       ""},
      {"killed while showing", "kill -TERM $$", Ending::kClosed, ""},
      {"a warning is no failure", "echo 'Gtk-WARNING **: theme' >&2; exit 1", Ending::kClosed, ""},
      {"another failure", "exit 5", Ending::kNotShown, ""},
      {"xmessage's button", "exit 102", Ending::kAnswered, ""},
      {"a status that is not a button", "exit 103", Ending::kNotShown, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ToolRun run = RunDialogTool({"sh", "-c", c.script}, {101, 102});
    EXPECT_EQ(run.ending, c.ending);
    EXPECT_EQ(run.output, c.output);
  }
}

TEST(RunDialogTool, AToolThatIsNotInstalledIsNotShown) {
  EXPECT_EQ(RunDialogTool({"quillbax-no-such-dialog-tool"}).ending, Ending::kNotShown);
}

TEST(RunDialogTool, ReadsALongAnswerWhileTheToolWritesItsErrorsToo) {
  // More than a pipe holds on each stream: the tool must not block on either. What it says on
  // standard error is passed on to ours: sent nowhere for this test.
  std::fflush(stderr);
  const int saved_error = ::dup(STDERR_FILENO);
  const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  ::dup2(nowhere, STDERR_FILENO);
  const ToolRun run = RunDialogTool(
      {"sh", "-c", "head -c 300000 /dev/zero | tr '\\0' e >&2; head -c 200000 /dev/zero; exit 0"});
  std::fflush(stderr);
  ::dup2(saved_error, STDERR_FILENO);
  ::close(saved_error);
  ::close(nowhere);
  EXPECT_EQ(run.ending, Ending::kAnswered);
  EXPECT_EQ(run.output.size(), std::size_t{64 << 10});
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
      RunDialogTool({"sh", "-c", "exec grep -E '^Sig(Ign|Blk):' /proc/self/status"});
  sigprocmask(SIG_SETMASK, &old_mask, nullptr);
  std::signal(SIGPIPE, previous_pipe);
  std::signal(SIGIO, previous_io);
  // glibc keeps its own two signals (32, 33) ignored in the child; it takes them over itself.
  EXPECT_EQ(run.output, "SigBlk:\t0000000000000000\nSigIgn:\t0000000180000000\n");
}

}  // namespace
}  // namespace quillbax
