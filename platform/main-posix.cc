#include "patch/run.h"
#include "platform/dialog-posix.h"
#include "platform/registry-posix.h"
#include "platform/target_file-posix.h"

// Patches the game installed in the Wine prefix that Wine itself would use. Takes no arguments.
int main() {
  // With no prefix to look in, nothing is registered.
  const std::string prefix = quillbax::WinePrefix().value_or(std::string());
  quillbax::WinePrefixRegistry registry(prefix);
  quillbax::WineTargetFile file(prefix);
  quillbax::TerminalDialog dialog;
  return quillbax::Run(registry, file, dialog);
}
