#include "patch/messages.h"
#include "patch/run.h"
#include "platform/command_line-posix.h"
#include "platform/dialog-posix.h"
#include "platform/registry-posix.h"
#include "platform/target_file-posix.h"

// Patches the game installed in the Wine prefix that Wine itself would use.
int main(int argc, char** argv) {
  if (const std::optional<int> status = quillbax::AnswerCommandLine(argc, argv)) return *status;
  // With no prefix to look in, nothing is registered.
  const std::string prefix = quillbax::WinePrefix().value_or(std::string());
  quillbax::WinePrefixRegistry registry(prefix);
  quillbax::WineTargetFile file(prefix);
  quillbax::TerminalDialog dialog;
  return quillbax::TerminalExitStatus(quillbax::Run(registry, file, dialog));
}
