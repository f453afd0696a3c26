#ifndef QUILLBAX_PATCH_MESSAGES_H_
#define QUILLBAX_PATCH_MESSAGES_H_

#include <string_view>

#include "patch/dialog.h"
#include "patch/outcome.h"

namespace quillbax {

struct OutcomeMessage {
  DialogKind kind;
  std::string_view text;  // Windows-1251, lines split by one LF, no line break at the end
};

// The one place that decides what the user is told about each outcome.
OutcomeMessage MessageFor(Outcome outcome);

// The exit status of a program run from a terminal or a script: 0 patched, 1 not installed (or
// in use), 2 not supported, 3 reading or writing the game file failed. The Windows program,
// started by players from a shortcut or a download, exits with 0 whatever the outcome.
int TerminalExitStatus(Outcome outcome);

}  // namespace quillbax

#endif  // QUILLBAX_PATCH_MESSAGES_H_
