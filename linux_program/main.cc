#include <signal.h>

#include <csignal>
#include <initializer_list>
#include <optional>

#include "launchers/prefix_decision.h"
#include "linux_desktop/tool_process.h"
#include "linux_program/command_line.h"
#include "linux_program/patch_session.h"
#include "linux_program/prefix_report.h"
#include "platform/user_folders-posix.h"

namespace {

// The dialog tools started end first, then the program, as the signal would have ended it.
extern "C" void EndWithTheDialogTools(int signal) {
  quillbax::EndDialogTools();
  std::signal(signal, SIG_DFL);
  std::raise(signal);  // acts as this handler returns
}

}  // namespace

// Patches the game installed in a Wine prefix: the one named, or the one that holds it.
int main(int argc, char** argv) {
  // Process policy, decided once here. A closed pipe on standard output must not end the run:
  // the exit status tells what happened to the game file. And the file layer's lease makes the
  // kernel send SIGIO when another process opens the game file; ignored, that process waits
  // for our close instead of the signal ending the patch half done. A file-size limit below the
  // game file's end (ulimit -f) makes a write fail with EFBIG, reported as a failed write,
  // instead of SIGXFSZ ending the program without a word.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGIO, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  // The signals by which a person or the session ends the program end the dialog tools it
  // started too (a progress window, a question), which would otherwise stay on the screen with
  // no program behind them. One ignored from the start (nohup, a background job) stays ignored.
  struct sigaction ending = {};
  ending.sa_handler = EndWithTheDialogTools;
  sigemptyset(&ending.sa_mask);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&ending.sa_mask, signal);
  ending.sa_flags = SA_RESTART;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    struct sigaction was;
    if (sigaction(signal, nullptr, &was) == 0 && was.sa_handler != SIG_IGN) {
      sigaction(signal, &ending, nullptr);
    }
  }

  quillbax::Request request;
  if (const std::optional<int> status = quillbax::AnswerCommandLine(argc, argv, request)) {
    return *status;
  }
  const quillbax::launchers::PrefixSources sources{
      request.prefix, quillbax::WinePrefixOfThisProcess(), quillbax::UserFoldersOfThisProcess()};
  if (request.list) return quillbax::ListPrefixes(sources);

  return quillbax::PatchTheGame(sources, request.interactive, request.command);
}
