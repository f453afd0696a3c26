#include <csignal>

#include "patch/messages.h"
#include "patch/run.h"
#include "platform/command_line-posix.h"
#include "platform/dialog-posix.h"
#include "platform/failure_reason-posix.h"
#include "platform/registry-posix.h"
#include "platform/target_file-posix.h"

// Patches the game installed in the Wine prefix that Wine itself would use.
int main(int argc, char** argv) {
  // Process policy, decided once here. A closed pipe on standard output must not end the run:
  // the exit status tells what happened to the game file. And the file layer's lease makes the
  // kernel send SIGIO when another process opens the game file; ignored, that process waits
  // for our close instead of the signal ending the patch half done.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGIO, SIG_IGN);

  if (const std::optional<int> status = quillbax::AnswerCommandLine(argc, argv)) return *status;
  // With no prefix to look in, nothing is registered.
  const std::string prefix = quillbax::WinePrefix().value_or(std::string());
  quillbax::WinePrefixRegistry registry(prefix);
  quillbax::WineTargetFile file(prefix);
  quillbax::TerminalDialog dialog([&] { return quillbax::FailureReason(registry, file); });
  return quillbax::TerminalExitStatus(quillbax::Run(registry, file, dialog));
}
