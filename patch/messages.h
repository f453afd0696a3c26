#ifndef QUILLBAX_PATCH_MESSAGES_H_
#define QUILLBAX_PATCH_MESSAGES_H_

#include <string_view>

#include "patch/outcome.h"
#include "platform/dialog.h"

namespace quillbax {

struct OutcomeMessage {
  DialogKind kind;
  std::string_view text;  // Windows-1251, lines split by one LF, no line break at the end
};

// The one place that decides what the user is told about each outcome.
OutcomeMessage MessageFor(Outcome outcome);

}  // namespace quillbax

#endif  // QUILLBAX_PATCH_MESSAGES_H_
