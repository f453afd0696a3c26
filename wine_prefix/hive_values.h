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

// A number as the C library's strtoul reads one in base 16, which Wine's loader uses for the
// numbers of "hex(N):" and "dword:": blanks, a sign and "0x" before the digits, as many digits
// as there are (the most an unsigned long holds, 64 bits, where they say more). Nothing, `in`
// left as it was, where no digit stands.
inline std::optional<std::uint64_t> TakeStrtoul16(Cursor& in) {
  Cursor at = in;
  while (IsBlank(at.peek())) at.next();
  const bool negative = at.peek() == '-';
  if (negative || at.peek() == '+') at.next();
  if (at.peek() == '0') {
    Cursor after = at;
    after.next();
    const char x = after.next();
    if ((x == 'x' || x == 'X') && HexDigit(after.peek()) >= 0) at = after;
  }
  if (HexDigit(at.peek()) < 0) return std::nullopt;
  std::uint64_t number = 0;
  bool overflow = false;
  while (HexDigit(at.peek()) >= 0) {
    overflow = overflow || number >> 60 != 0;
    number = number * 16 + static_cast<std::uint64_t>(HexDigit(at.next()));
  }
  in = at;
  if (overflow) return ~std::uint64_t{0};
  return negative ? 0 - number : number;
}

enum class Scan { kEnded, kStopped, kBad };

// Wine's loader's UTF-8 (parse_strW): how many bytes follow each lead byte from 0x80 on, and
// the least code point each length may stand for.
inline constexpr std::array<std::uint8_t, 128> kUtf8Following = [] {
  std::array<std::uint8_t, 128> following{};
  for (int c = 0xC2; c <= 0xDF; ++c) following[static_cast<std::size_t>(c - 0x80)] = 1;
  for (int c = 0xE0; c <= 0xEF; ++c) following[static_cast<std::size_t>(c - 0x80)] = 2;
  for (int c = 0xF0; c <= 0xF4; ++c) following[static_cast<std::size_t>(c - 0x80)] = 3;
  return following;
}();

// The character whose UTF-8 starts with `lead` (0x80 or more, taken already) and goes on at
// `in`, as Wine's loader decodes it; nothing where it takes none: a byte that starts no
// character, a sequence cut short (the byte that cut it is not taken), an overlong form or one
// past U+10FFFF. Wine drops such a sequence and reads on (surrogates it takes as they stand).
inline std::optional<char32_t> TakeWineUtf8(Cursor& in, unsigned char lead) {
  static constexpr std::uint8_t kMask[4] = {0x7F, 0x1F, 0x0F, 0x07};
  static constexpr char32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};
  const std::size_t following = kUtf8Following[lead - 0x80u];
  if (following == 0) return std::nullopt;
  char32_t code = lead & kMask[following];
  for (std::size_t i = 0; i < following; ++i) {
    const unsigned bits = static_cast<unsigned char>(in.peek()) ^ 0x80u;
    if (bits >= 0x40) return std::nullopt;
    in.next();
    code = (code << 6) | bits;
  }
  if (code < kLeast[following] || code > 0x10FFFF) return std::nullopt;
  return code;
}

// Hands `emit` each UTF-16 unit of the text up to an unescaped `end`, as Wine's loader reads it
// (parse_strW): \a \b \e \f \n \r \t \v; \x and up to four hex digits (\x alone is "x");
// a backslash and up to three octal digits; a backslash before any other character stands for
// that character, read as any other (an escaped `end` among them); UTF-8 as UTF-16, a sequence
// Wine takes for no character dropped. Stops early when `emit` returns false. kBad when the line
// ends first.
template <typename Emit>
Scan ScanEscaped(Cursor& in, char end, Emit emit) {
  while (true) {
    if (in.done()) return Scan::kBad;
    char c = in.next();
    if (c == end) return Scan::kEnded;
    if (c == '\\') {
      if (in.done()) return Scan::kBad;
      c = in.next();
      char32_t unit = 0;
      bool escape = true;
      switch (c) {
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
          unit = u'x';
          for (int digits = 0; digits < 4 && HexDigit(in.peek()) >= 0; ++digits) {
            unit = (digits == 0 ? 0 : unit * 16) + static_cast<char32_t>(HexDigit(in.next()));
          }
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
          unit = static_cast<char32_t>(c - '0');
          for (int digits = 1; digits < 3 && in.peek() >= '0' && in.peek() <= '7'; ++digits) {
            unit = unit * 8 + static_cast<char32_t>(in.next() - '0');
          }
          break;
        }
        default:
          escape = false;  // the character itself, read below
          break;
      }
      if (escape) {
        if (!emit(static_cast<char16_t>(unit))) return Scan::kStopped;
        continue;
      }
    }
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      if (!emit(static_cast<char16_t>(byte))) return Scan::kStopped;
      continue;
    }
    const std::optional<char32_t> code = TakeWineUtf8(in, byte);
    if (code && !EmitUtf16(*code, emit)) return Scan::kStopped;
  }
}

// The longest name of one key in a path that Wine's server takes (MAX_NAME_LEN): a section
// named with a longer one is not loaded.
inline constexpr std::size_t kMaxKeyNameUnits = 256;

// A key header's name as Wine's loader reads it, escapes undone, separators one after another
// kept as one. `in` stands just after the header's "[" (its leading blanks
// skipped).
struct HeaderName {
  enum class Status {
    kName,     // `name` holds it
    kNoKey,    // Wine loads no key: the name does not parse, or names a key longer than Wine's
    kTooLong,  // longer than any key's path that matters here (32767 units); Wine may load it
  };
  Status status = Status::kNoKey;
  std::u16string name;
};

// Inline: read line by line, a hive has a header every few lines.
inline HeaderName ReadHeaderName(Cursor in) {
  HeaderName header;
  header.name.reserve(in.rest().size());
  std::size_t element = 0;  // units since the last separator
  bool too_long = false;
  const Scan scan = ScanEscaped(in, ']', [&](char16_t unit) {
    element = unit == u'\\' ? 0 : element + 1;
    if (element > kMaxKeyNameUnits) return false;
    // Separators one after another name nothing: only one is kept.
    if (unit == u'\\' && !header.name.empty() && header.name.back() == u'\\') return true;
    if (header.name.size() < 32767) {
      header.name += unit;
    } else {
      too_long = true;
    }
    return true;
  });
  if (scan == Scan::kEnded && !too_long) {
    header.status = HeaderName::Status::kName;
  } else {
    if (scan == Scan::kEnded) header.status = HeaderName::Status::kTooLong;
    header.name.clear();
  }
  return header;
}

// The data after "=" of a value line, as Wine's loader reads it (get_data_type, parse_hex): a
// quoted string, str:"...", str(2):"..." and str(7):"..." (no other number), dword:N, hex:...,
// hex(N):... (N as strtoul reads it, its low 32 bits the type). A string ends at its closing
// quote, whatever follows it; dword's number is what strtoul reads, whatever follows it; hex
// bytes are hex numbers of at most 0xff, each as strtoul reads it, blanks and a comma between
// them, and a backslash after them goes on in the next line of `lines`, whatever it holds (a
// header among them). Nothing when Wine takes it for malformed (Wine then keeps the value,
// REG_NONE without data); the lines it went on in are taken all the same. Data longer than
// kMaxValueSize bytes is kept cut short there, marked too_large. Without `keep`, no data is
// kept: the lines are taken as Wine takes them, and only whether it parses is told.
// `took_marked`, where given, is set when a line the hex data went on in starts, blanks aside,
// with "[" or is one IsActedOnMark tells: one that is read otherwise where the value is not.
std::optional<StoredValue> TakeData(Cursor in, Lines& lines, bool keep = true,
                                    bool* took_marked = nullptr);

// The data of a value that Wine's loader takes for malformed: REG_NONE, empty.
inline StoredValue MalformedValue() { return StoredValue{}; }

}  // namespace quillbax::wine

#endif  // QUILLBAX_WINE_PREFIX_HIVE_VALUES_H_
