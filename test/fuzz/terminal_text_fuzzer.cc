// Any bytes as text from outside (a folder name, a settings file's or a hive's value) on its way
// to the terminal: Shown must give valid UTF-8 without a control character, leave such text as
// it stands, and change nothing of its own output; ShellWord must show nothing Shown would
// escape, and read back in bash as exactly the bytes it was given (for an 8-bit terminal, in
// nothing but ASCII).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "linux_texts/terminal_text.h"
#include "text/utf8.h"

namespace {

// The code point at `pos` as RFC 3629 has it (no overlong form, no surrogate, nothing past
// U+10FFFF), moving `pos` past it; -1 for what is no UTF-8. Written apart from the program's
// own decoder, so as to check it too.
long NextCode(std::string_view text, std::size_t& pos) {
  static constexpr long kLeast[] = {0, 0x80, 0x800, 0x10000};
  const auto lead = static_cast<unsigned char>(text[pos]);
  std::size_t more;
  long code;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if (lead >= 0xc2 && lead <= 0xdf) {
    more = 1;
    code = lead & 0x1f;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    more = 2;
    code = lead & 0x0f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    more = 3;
    code = lead & 0x07;
  } else {
    return -1;
  }
  if (text.size() - pos <= more) return -1;
  for (std::size_t i = 1; i <= more; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xc0) != 0x80) return -1;
    code = code << 6 | (next & 0x3f);
  }
  if (code < kLeast[more] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return -1;
  pos += more + 1;
  return code;
}

// Whether `text` is valid UTF-8 without C0 controls, DEL or C1 controls.
bool Showable(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const long code = NextCode(text, pos);
    if (code < 0x20 || (code >= 0x7f && code <= 0x9f)) return false;
  }
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The bytes bash reads from one word of the forms ShellWord writes: '…' with '\'' for a quote,
// or $'…' with \\, \' and \xHH (one or two hex digits); nothing for anything else.
std::optional<std::string> ReadBack(std::string_view word) {
  std::string bytes;
  if (word.starts_with("$'")) {
    if (word.size() < 3 || !word.ends_with('\'')) return std::nullopt;
    const std::string_view inner = word.substr(2, word.size() - 3);
    for (std::size_t i = 0; i < inner.size(); ++i) {
      if (inner[i] == '\'') return std::nullopt;  // would end the word
      if (inner[i] != '\\') {
        bytes += inner[i];
        continue;
      }
      if (++i == inner.size()) return std::nullopt;
      if (inner[i] == '\\' || inner[i] == '\'') {
        bytes += inner[i];
      } else if (inner[i] == 'x' && i + 1 < inner.size() && HexDigit(inner[i + 1]) >= 0) {
        int value = HexDigit(inner[++i]);
        if (i + 1 < inner.size() && HexDigit(inner[i + 1]) >= 0) {
          value = value * 16 + HexDigit(inner[++i]);
        }
        bytes += static_cast<char>(value);
      } else {
        return std::nullopt;  // an escape ShellWord never writes
      }
    }
    return bytes;
  }
  // '…' pieces joined by \' between them.
  std::size_t i = 0;
  while (i < word.size()) {
    if (word.substr(i, 2) == "\\'") {
      bytes += '\'';
      i += 2;
      continue;
    }
    if (word[i] != '\'') return std::nullopt;
    const std::size_t end = word.find('\'', i + 1);
    if (end == std::string_view::npos) return std::nullopt;
    bytes += word.substr(i + 1, end - i - 1);
    i = end + 1;
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const std::string shown = quillbax::Shown(text);
  if (!Showable(shown) || quillbax::Shown(shown) != shown) __builtin_trap();
  if (Showable(text) && shown != text) __builtin_trap();

  // For a UTF-8 terminal, and for one in an 8-bit set, where nothing past ASCII is shown raw.
  for (const quillbax::Charset charset : {quillbax::Charset::kUtf8, quillbax::Charset::kKoi8R}) {
    const std::string word = quillbax::ShellWord(text, charset);
    if (!Showable(word)) __builtin_trap();
    if (charset != quillbax::Charset::kUtf8 &&
        quillbax::FromUtf8(word, quillbax::Charset::kOther) != word) {
      __builtin_trap();
    }
    // A zero byte ends a C string: no path, and no word of a command, holds one.
    if (text.find('\0') == std::string_view::npos && ReadBack(word) != std::string(text)) {
      __builtin_trap();
    }
  }
  return 0;
}
