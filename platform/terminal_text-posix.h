#ifndef QUILLBAX_PLATFORM_TERMINAL_TEXT_POSIX_H_
#define QUILLBAX_PLATFORM_TERMINAL_TEXT_POSIX_H_

#include <string>
#include <string_view>

namespace quillbax {

// `text` made safe for a terminal: control characters, which text from a settings file or a
// hive may hold and which could move the cursor, change colours or retitle the window, as
// \xNN, byte for byte: C0 controls, DEL, and the C1 controls U+0080 to U+009F in UTF-8. All
// else stays as it is.
std::string Shown(std::string_view text);

// Writes "quillbax_ptch: <line>" on standard error: how the program tells the person at the
// terminal (or the desktop session's log) what it did or why it did not.
void SayOnStandardError(const std::string& line);

}  // namespace quillbax

#endif  // QUILLBAX_PLATFORM_TERMINAL_TEXT_POSIX_H_
