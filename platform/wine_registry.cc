#include "platform/wine_registry.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "platform/utf8.h"

namespace quillbax::wine {
namespace {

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

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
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
      if (*code >= 0x10000) {
        if (!emit(static_cast<char16_t>(0xD800 + ((*code - 0x10000) >> 10)))) return Scan::kStopped;
        unit = 0xDC00 + ((*code - 0x10000) & 0x3FF);
      } else {
        unit = *code;
      }
    } else if (c == '\\') {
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
          int digits = 0;
          while (digits < 4 && HexDigit(in.peek()) >= 0) {
            unit = unit * 16 + static_cast<char32_t>(HexDigit(in.next()));
            ++digits;
          }
          if (digits == 0) return Scan::kBad;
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

// The whole escaped text up to `end`; nothing when it is bad or longer than kMaxValueSize.
std::optional<std::u16string> TakeEscaped(Cursor& in, char end) {
  std::u16string out;
  const Scan scan = ScanEscaped(in, end, [&out](char16_t unit) {
    out += unit;
    return out.size() <= kMaxValueSize;
  });
  if (scan != Scan::kEnded) return std::nullopt;
  return out;
}

char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; }

// Whether the escaped key name up to "]" is `key`, without regard to ASCII case. Reads no
// further than the first difference, which for nearly every key of a hive comes early.
bool KeyNameIs(Cursor in, std::u16string_view key) {
  std::size_t matched = 0;
  const Scan scan = ScanEscaped(in, ']', [&](char16_t unit) {
    if (matched == key.size() || AsciiLower(unit) != AsciiLower(key[matched])) return false;
    ++matched;
    return true;
  });
  return scan == Scan::kEnded && matched == key.size();
}

bool OnlyBlanks(std::string_view text) {
  return text.find_first_not_of(" \t") == std::string_view::npos;
}

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

// A key name as Wine writes it in a key's header line, "\\", "[" and "]" escaped; empty when
// the name is not all ASCII, which Wine would escape in other ways.
std::string EscapedKeyName(std::u16string_view key) {
  std::string out;
  for (const char16_t c : key) {
    if (c < 0x20 || c > 0x7E) return {};
    if (c == u'\\' || c == u'[' || c == u']') out += '\\';
    out += static_cast<char>(c);
  }
  return out;
}

// How many bytes `a` and `b` share at their start, exactly as they stand, found eight at a
// time: the keys of a hive share long prefixes ("Software\\\\Classes\\\\...").
std::size_t SamePrefix(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t x, y;
    std::memcpy(&x, a.data() + i, 8);
    std::memcpy(&y, b.data() + i, 8);
    if (x != y) break;
  }
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

// Whether a header's text after "[" can name the key written as `escaped`: false only where
// the two differ, ignoring ASCII case, at a byte where neither has an escape. `header` may be
// cut short, or run on past its line: a header that ends before the name cannot name it.
bool MayName(std::string_view header, std::string_view escaped) {
  for (std::size_t i = SamePrefix(header, escaped); i < escaped.size(); ++i) {
    if (i == header.size()) return true;  // the rest is not at hand yet
    if (AsciiLower(header[i]) == AsciiLower(escaped[i])) continue;
    return header[i] == '\\' || escaped[i] == '\\';
  }
  return true;
}

// KeyNameIs for a header line's text after "[", comparing its bytes with the name as Wine
// writes it first: where the two differ at no escape, the names differ too. Most of a hive's
// thousands of keys are told apart within a few bytes this way.
bool HeaderNames(std::string_view header, std::string_view escaped, std::u16string_view key) {
  if (!escaped.empty() && !MayName(header, escaped)) return false;
  return KeyNameIs(Cursor(header), key);
}

void AppendUtf16Le(std::u16string_view text, std::vector<std::byte>& out) {
  for (const char16_t c : text) {
    out.push_back(static_cast<std::byte>(c & 0xFF));
    out.push_back(static_cast<std::byte>(c >> 8));
  }
}

// The lines of a text, one at a time, from memory or read in pieces; a final line without its
// line feed counts too. A line stays valid until the next is taken.
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text), at_end_(true) {}
  explicit Lines(const ReadMore& read) : read_(&read) {}

  std::optional<std::string_view> Next() {
    while (true) {
      const std::size_t end = text_.find('\n', pos_);
      if (end != std::string_view::npos) return Take(end, end + 1);
      if (at_end_) {
        if (pos_ >= text_.size()) return std::nullopt;
        return Take(text_.size(), text_.size());
      }
      if (!Refill()) {
        failed_ = true;
        return std::nullopt;
      }
    }
  }

  // The next line that starts with "[" and may name the key written as `escaped`, skipping
  // the lines before it unread: outside the key sought, only where the next key starts
  // matters, and memchr finds that fastest. Headers that cannot name it are skipped as they
  // are found, without looking for their end.
  std::optional<std::string_view> NextKeyLine(std::string_view escaped) {
    while (true) {
      for (std::size_t at = text_.find('[', pos_); at != std::string_view::npos;
           at = text_.find('[', at + 1)) {
        if ((at == 0 || text_[at - 1] == '\n') && MayName(text_.substr(at + 1), escaped)) {
          pos_ = at;
          return Next();
        }
      }
      if (at_end_) {
        pos_ = text_.size();
        return std::nullopt;
      }
      // Only an unfinished last line can hold the next key's "[": keep just that.
      const std::size_t last = text_.rfind('\n');
      if (last != std::string_view::npos && last + 1 > pos_) pos_ = last + 1;
      if (!Refill()) {
        failed_ = true;
        return std::nullopt;
      }
    }
  }

  // Whether reading failed, or a line was too long to be a registry's.
  bool failed() const { return failed_; }

 private:
  static constexpr std::size_t kChunk = 1 << 16;
  static constexpr std::size_t kMaxLine = 16 << 20;

  std::string_view Take(std::size_t end, std::size_t next) {
    std::string_view line = text_.substr(pos_, end - pos_);
    pos_ = next;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
  }

  // Keeps the unfinished line at the front of the buffer and appends the next piece to it.
  bool Refill() {
    const std::size_t keep = text_.size() - pos_;
    if (keep > kMaxLine) return false;
    if (keep + kChunk > capacity_) {
      // Not zero-filled: every byte is copied or read into before it is looked at.
      capacity_ = std::max(2 * capacity_, keep + kChunk);
      auto bigger = std::make_unique_for_overwrite<char[]>(capacity_);
      if (keep > 0) std::memcpy(bigger.get(), text_.data() + pos_, keep);
      buffer_ = std::move(bigger);
    } else if (keep > 0) {
      std::memmove(buffer_.get(), text_.data() + pos_, keep);
    }
    const std::ptrdiff_t n = (*read_)(std::span<char>(buffer_.get() + keep, capacity_ - keep));
    if (n < 0) return false;
    at_end_ = n == 0;
    text_ = std::string_view(buffer_.get(), keep + static_cast<std::size_t>(n));
    pos_ = 0;
    return true;
  }

  const ReadMore* read_ = nullptr;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  std::string_view text_;
  std::size_t pos_ = 0;
  bool at_end_ = false;
  bool failed_ = false;
};

// Comma-separated hex bytes; a trailing backslash continues them on the next line. Returns false
// when they do not parse.
bool TakeHexBytes(Cursor first, Lines& lines, StoredValue& value) {
  Cursor in = first;
  while (true) {
    while (in.peek() == ' ' || in.peek() == '\t') in.next();
    if (in.done()) return true;
    if (in.peek() == '\\') {
      in.next();
      if (!OnlyBlanks(in.rest())) return false;
      const std::optional<std::string_view> line = lines.Next();
      if (!line) return false;
      in = Cursor(*line);
      continue;
    }
    const int high = HexDigit(in.next());
    const int low = HexDigit(in.next());
    if (high < 0 || low < 0) return false;
    if (value.data.size() < kMaxValueSize) {
      value.data.push_back(static_cast<std::byte>(high * 16 + low));
    } else {
      value.too_large = true;
    }
    while (in.peek() == ' ' || in.peek() == '\t') in.next();
    if (in.peek() == ',') {
      in.next();
    } else if (!in.done() && in.peek() != '\\') {
      return false;
    }
  }
}

// The data after "=" of a value line: "...", str(N):"...", dword:N, hex:..., hex(N):....
std::optional<StoredValue> TakeData(Cursor in, Lines& lines) {
  StoredValue value;
  std::uint32_t type = 1;  // REG_SZ
  const bool typed_string = in.Take("str(");
  const bool typed_hex = !typed_string && in.Take("hex(");
  if (typed_string || typed_hex) {
    type = 0;
    int digits = 0;
    while (HexDigit(in.peek()) >= 0 && digits < 8) {
      type = type * 16 + static_cast<std::uint32_t>(HexDigit(in.next()));
      ++digits;
    }
    if (digits == 0 || !in.Take("):")) return std::nullopt;
  }
  value.type = type;
  if (typed_hex || in.Take("hex:")) {
    if (!typed_hex) value.type = 3;  // REG_BINARY
    if (!TakeHexBytes(in, lines, value)) return std::nullopt;
    return value;
  }
  if (!typed_string && in.Take("dword:")) {
    std::uint32_t number = 0;
    int digits = 0;
    while (HexDigit(in.peek()) >= 0 && digits < 8) {
      number = number * 16 + static_cast<std::uint32_t>(HexDigit(in.next()));
      ++digits;
    }
    if (digits == 0 || !OnlyBlanks(in.rest())) return std::nullopt;
    value.type = 4;  // REG_DWORD
    for (int i = 0; i < 4; ++i) value.data.push_back(static_cast<std::byte>(number >> (8 * i)));
    return value;
  }
  if (!in.Take("\"")) return std::nullopt;
  const std::optional<std::u16string> text = TakeEscaped(in, '"');
  if (!text || !OnlyBlanks(in.rest())) return std::nullopt;
  AppendUtf16Le(*text, value.data);
  AppendUtf16Le(std::u16string_view(u"\0", 1), value.data);  // Wine keeps the terminator
  return value;
}

}  // namespace

namespace {

DefaultValueLookup FindIn(Lines& lines, std::u16string_view key_path) {
  DefaultValueLookup result;
  const std::optional<std::string_view> header = lines.Next();
  if (!header || *header != "WINE REGISTRY Version 2") return result;

  const std::string escaped = EscapedKeyName(key_path);
  bool in_key = false;
  while (const std::optional<std::string_view> line =
             in_key ? lines.Next() : lines.NextKeyLine(escaped)) {
    Cursor in(*line);
    if (in.Take("[")) {
      if (in_key) break;  // the key's lines end where the next key starts
      in_key = HeaderNames(in.rest(), escaped, key_path);
      continue;
    }
    if (!in_key) continue;
    if (in.done() || in.peek() == '#' || in.peek() == ';') continue;

    bool is_default = false;
    if (in.Take("@=")) {
      is_default = true;
    } else if (in.Take("\"")) {
      if (ScanEscaped(in, '"', [](char16_t) { return true; }) != Scan::kEnded || !in.Take("=")) {
        return {};
      }
    } else {
      return {};
    }
    std::optional<StoredValue> value = TakeData(in, lines);
    if (!value) return {};
    if (is_default && !result.value) result.value = std::move(value);
  }
  if (lines.failed()) return {};
  result.status = in_key ? DefaultValueLookup::Status::kFound : DefaultValueLookup::Status::kNoKey;
  return result;
}

}  // namespace

DefaultValueLookup FindDefaultValue(std::string_view text, std::u16string_view key_path) {
  Lines lines(text);
  return FindIn(lines, key_path);
}

DefaultValueLookup FindDefaultValue(const ReadMore& read, std::u16string_view key_path) {
  Lines lines(read);
  return FindIn(lines, key_path);
}

}  // namespace quillbax::wine
