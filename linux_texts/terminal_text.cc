#include "linux_texts/terminal_text.h"

#include <cerrno>
#include <cstdio>

#include "linux_texts/locale_choice.h"
#include "text/utf8.h"

namespace quillbax {

void SayOnStandardError(const std::string& line) {
  std::fprintf(stderr, "quillbax_ptch: %s\n", ForTerminal(line).c_str());
}

int WriteStandardOutput(const std::string& text) {
  errno = 0;
  if (std::fputs(ForTerminal(text).c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return 0;
  return errno != 0 ? errno : EIO;
}

std::string ForTerminal(std::string_view utf8) {
  return FromUtf8(utf8, ProcessLocale().terminal_charset);
}

namespace {

void AppendEscaped(unsigned char byte, std::string& out) {
  char escaped[5];
  std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
  out += escaped;
}

// Hands `keep` each run of `text` that may be shown as it stands and `escape` each byte that
// may not: those of control characters and of what is no valid UTF-8, and, unless `all_utf8`,
// of every character past ASCII.
template <typename Keep, typename Escape>
void SplitShowable(std::string_view text, Keep keep, Escape escape, bool all_utf8 = true) {
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = pos;
    const std::optional<char32_t> code = DecodeUtf8(text, pos);
    if (code && *code >= 0x20 && !(*code >= 0x7f && *code <= 0x9f) && (all_utf8 || *code < 0x80)) {
      keep(text.substr(start, pos - start));
      continue;
    }
    // A control: each of its bytes. No UTF-8: its first byte alone, for the next may start a
    // character of its own.
    const std::size_t end = code ? pos : start + 1;
    for (std::size_t i = start; i < end; ++i) escape(static_cast<unsigned char>(text[i]));
    pos = end;
  }
}

}  // namespace

std::string Shown(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  SplitShowable(
      text, [&](std::string_view run) { shown += run; },
      [&](unsigned char byte) { AppendEscaped(byte, shown); });
  return shown;
}

std::string ShellWord(std::string_view text) {
  return ShellWord(text, ProcessLocale().terminal_charset);
}

std::string ShellWord(std::string_view text, Charset charset) {
  const bool all_utf8 = charset == Charset::kUtf8;
  bool plain = true;
  SplitShowable(
      text, [](std::string_view) {}, [&](unsigned char) { plain = false; }, all_utf8);
  std::string word = plain ? "'" : "$'";
  SplitShowable(
      text,
      [&](std::string_view run) {
        for (const char c : run) {
          if (c == '\'') {
            word += plain ? "'\\''" : "\\'";
          } else if (c == '\\' && !plain) {
            word += "\\\\";
          } else {
            word += c;
          }
        }
      },
      [&](unsigned char byte) { AppendEscaped(byte, word); }, all_utf8);
  return word + "'";
}

}  // namespace quillbax
