#ifndef QUILLBAX_LINUX_TEXTS_TERMINAL_TEXT_H_
#define QUILLBAX_LINUX_TEXTS_TERMINAL_TEXT_H_

#include <string>
#include <string_view>

#include "text/utf8.h"

namespace quillbax {

// `text` made safe for a terminal or a log: always valid UTF-8 without control characters.
// Text from a settings file, a hive or a folder name may hold bytes that move the cursor,
// change colours or retitle the window: C0 controls, DEL, the C1 controls U+0080 to U+009F, and
// bytes that are no UTF-8 at all (0x9b alone is the 8-bit control introducer to some
// terminals). Each such byte is shown as \xNN; all else stays as it is.
std::string Shown(std::string_view text);

// `text` as one word of a bash or zsh command line that reads back as exactly its bytes, and
// that shows nothing raw that Shown would escape: '…' where that is so as it stands, else
// $'…' with such bytes as \xNN. Written for a terminal in `charset`: in any but UTF-8, every
// byte past ASCII is such a byte too, for there a character would be shown, and pasted back,
// as other bytes than the name's own (or as '?'), and the command would name another folder.
std::string ShellWord(std::string_view text, Charset charset);
// The same for this process's terminal (see ProcessLocale).
std::string ShellWord(std::string_view text);

// UTF-8 text in the character set of this process's terminal (see ProcessLocale).
std::string ForTerminal(std::string_view utf8);

// Writes "quillbax_ptch: <line>" (UTF-8, converted by ForTerminal) on standard error: how the
// program tells the person at the terminal (or the desktop session's log) what it did or why it did
// not.
void SayOnStandardError(const std::string& line);

// Writes `text` (UTF-8, converted by ForTerminal) on standard output and flushes it: 0 when all of
// it got there, else the errno of the failure (EIO where the C library gave none).
int WriteStandardOutput(const std::string& text);

}  // namespace quillbax

#endif  // QUILLBAX_LINUX_TEXTS_TERMINAL_TEXT_H_
