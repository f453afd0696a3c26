#include <csignal>
#include <optional>

#include "launchers/prefix_decision.h"
#include "linux_program/command_line.h"
#include "linux_program/patch_session.h"
#include "linux_program/prefix_report.h"
#include "platform/user_folders-posix.h"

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

  quillbax::Request request;
  if (const std::optional<int> status = quillbax::AnswerCommandLine(argc, argv, request)) {
    return *status;
  }
  const quillbax::launchers::PrefixSources sources{
      request.prefix, quillbax::WinePrefixOfThisProcess(), quillbax::UserFoldersOfThisProcess()};
  if (request.list) return quillbax::ListPrefixes(sources);

  return quillbax::PatchTheGame(sources, request.interactive, request.command);
}
