// The grammar of a Wine registry file's lines: a cursor over one line, escaped text (value
// names, strings, key headers) and the data after a value's "=". Internal to the hive reader
// (wine_registry).
#ifndef QUILLBAX_WINE_PREFIX_HIVE_VALUES_H_
#define QUILLBAX_WINE_PREFIX_HIVE_VALUES_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text/utf8.h"
#include "wine_prefix/hive_lines.h"
#include "wine_prefix/wine_registry.h"

namespace quillbax::wine {

// A cursor over one line, that never moves past its end.
class Cursor {
 public:
  explicit Cursor(std::string_view line) : line_(line) {}

  bool done() const { return pos_ >= line_.size(); }
  char peek() const { return done() ? '\0' : line_[pos_]; }
  char next() { return done() ? '\0' : line_[pos_++]; }
  void back() {
    if (pos_ > 0) --pos_;
  }
  std::optional<char32_t> TakeUtf8() { return DecodeUtf8(line_, pos_); }
  bool Take(std::string_view prefix) {
    if (line_.substr(pos_).substr(0, prefix.size()) != prefix) return false;
    pos_ += prefix.size();
    return true;
  }
  std::string_view rest() const { return done() ? std::string_view() : line_.substr(pos_); }

 private:
  std::string_view line_;
  std::size_t pos_ = 0;
};

// Each byte's value as a hex digit, -1 for a byte that is none.
inline constexpr std::array<signed char, 256> kHexDigits = [] {
  std::array<signed char, 256> digits{};
  for (int c = 0; c < 256; ++c) {
    digits[static_cast<std::size_t>(c)] =
        static_cast<signed char>(c >= '0' && c <= '9'   ? c - '0'
                                 : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                 : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                        : -1);
  }
  return digits;
}();

inline int HexDigit(char c) { return kHexDigits[static_cast<unsigned char>(c)]; }

// Takes up to `most` hex digits at `in` as one number into `number`; how many it took.
inline int TakeHexNumber(Cursor& in, int most, std::uint32_t& number) {
  int digits = 0;
  while (digits < most && HexDigit(in.peek()) >= 0) {
    number = number * 16 + static_cast<std::uint32_t>(HexDigit(in.next()));
    ++digits;
  }
  return digits;
}

enum class Scan { kEnded, kStopped, kBad };

// Hands `emit` each UTF-16 unit of the text up to an unescaped `end`, with Wine's escapes
// undone: \a \b \e \f \n \r \t \v, \x and up to four hex digits, a backslash and up to three
// octal digits; any other escaped character stands for itself. Stops early when `emit` returns
// false. kBad when the line ends first or holds bad UTF-8.
template <typename Emit>
Scan ScanEscaped(Cursor& in, char end, Emit emit) {
  while (true) {
    if (in.done()) return Scan::kBad;
    const char c = in.next();
    if (c == end) return Scan::kEnded;
    char32_t unit = static_cast<unsigned char>(c);
    if (unit >= 0x80) {
      in.back();
      const std::optional<char32_t> code = in.TakeUtf8();
      if (!code) return Scan::kBad;
      if (!EmitUtf16(*code, emit)) return Scan::kStopped;
      continue;
    }
    if (c == '\\') {
      if (in.done()) return Scan::kBad;
      const char e = in.next();
      unit = 0;
      switch (e) {
        case 'a':
          unit = u'\a';
          break;
        case 'b':
          unit = u'\b';
          break;
        case 'e':
          unit = 0x1B;
          break;
        case 'f':
          unit = u'\f';
          break;
        case 'n':
          unit = u'\n';
          break;
        case 'r':
          unit = u'\r';
          break;
        case 't':
          unit = u'\t';
          break;
        case 'v':
          unit = u'\v';
          break;
        case 'x': {
          std::uint32_t number = 0;
          if (TakeHexNumber(in, 4, number) == 0) return Scan::kBad;
          unit = number;
          break;
        }
        case '0':
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7': {
          unit = static_cast<char32_t>(e - '0');
          for (int digits = 1; digits < 3 && in.peek() >= '0' && in.peek() <= '7'; ++digits) {
            unit = unit * 8 + static_cast<char32_t>(in.next() - '0');
          }
          break;
        }
        default:
          unit = static_cast<unsigned char>(e);
          break;
      }
    }
    if (!emit(static_cast<char16_t>(unit))) return Scan::kStopped;
  }
}

// A key header's name, escapes undone; nothing when it does not parse or is longer than any
// key's path can be. `in` stands just after the header's "[". Inline: read line by line, a
// hive has a header every few lines.
inline std::optional<std::u16string> HeaderName(Cursor in) {
  std::u16string name;
  name.reserve(in.rest().size());
  const Scan scan = ScanEscaped(in, ']', [&name](char16_t unit) {
    name += unit;
    return name.size() <= 32767;
  });
  if (scan != Scan::kEnded) return std::nullopt;
  return name;
}

// The data after "=" of a value line: "...", str(N):"...", dword:N, hex:..., hex(N):....
// Hex data goes on in the next lines of `lines` after a trailing backslash. Nothing when it
// does not parse, or is a quoted string longer than kMaxValueSize characters; hex data that
// long is kept cut short there, marked too_large.
std::optional<StoredValue> TakeData(Cursor in, Lines& lines);

}  // namespace quillbax::wine

#endif  // QUILLBAX_WINE_PREFIX_HIVE_VALUES_H_
