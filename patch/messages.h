#ifndef QUILLBAX_PATCH_MESSAGES_H_
#define QUILLBAX_PATCH_MESSAGES_H_

#include <optional>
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

// The same message in Latin letters (ASCII, transliterated by GOST 7.79-2000 system B), for a
// terminal whose character set has no Cyrillic: `cp1251_text` is a text MessageFor gives;
// nothing for any other text.
std::optional<std::string_view> LatinForm(std::string_view cp1251_text);

// The exit status of a program run from a terminal or a script: 0 patched, 1 not installed (or
// in use), 2 not supported, 3 reading or writing the game file failed. The Windows program,
// started by players from a shortcut or a download, exits with 0 whatever the outcome.
int TerminalExitStatus(Outcome outcome);

}  // namespace quillbax

#endif  // QUILLBAX_PATCH_MESSAGES_H_
