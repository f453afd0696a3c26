#include <csignal>
#include <cstdio>

#include "patch/messages.h"
#include "patch/run.h"
#include "platform/command_line-posix.h"
#include "platform/desktop_dialog-posix.h"
#include "platform/dialog-posix.h"
#include "platform/failure_reason-posix.h"
#include "platform/prefix_search-posix.h"
#include "platform/registry-posix.h"
#include "platform/target_file-posix.h"

// Patches the game installed in a Wine prefix: the one named, or the one that holds it.
int main(int argc, char** argv) {
  // Process policy, decided once here. A closed pipe on standard output must not end the run:
  // the exit status tells what happened to the game file. And the file layer's lease makes the
  // kernel send SIGIO when another process opens the game file; ignored, that process waits
  // for our close instead of the signal ending the patch half done.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGIO, SIG_IGN);

  std::string named;
  if (const std::optional<int> status = quillbax::AnswerCommandLine(argc, argv, named)) {
    return *status;
  }
  const quillbax::PrefixDecision decision = quillbax::DecidePrefix(named);
  if (!decision.several.empty()) return quillbax::ReportSeveralPrefixes(decision.several);
  if (decision.searched && !decision.prefix.empty()) {
    std::fprintf(stderr, "quillbax_ptch: the game is in the Wine prefix %s\n",
                 decision.prefix.c_str());
  }
  quillbax::WinePrefixRegistry registry(decision.prefix, decision.none_because);
  quillbax::WineTargetFile file(decision.prefix);
  const auto reason = [&] { return quillbax::FailureReason(registry, file); };
  quillbax::TerminalDialog terminal(reason);
  quillbax::DesktopDialog desktop(terminal, reason);
  quillbax::Dialog& dialog =
      quillbax::StartedFromDesktop() ? static_cast<quillbax::Dialog&>(desktop) : terminal;
  return quillbax::TerminalExitStatus(quillbax::Run(registry, file, dialog));
}
