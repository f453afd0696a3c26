#include "platform/wine_registry.h"

#include <string>

namespace quillbax::wine {
namespace {

// A cursor over one line, that never moves past its end.
class Cursor {
 public:
  explicit Cursor(std::string_view line) : line_(line) {}

  bool done() const { return pos_ >= line_.size(); }
  char peek() const { return done() ? '\0' : line_[pos_]; }
  char next() { return done() ? '\0' : line_[pos_++]; }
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

// One character of UTF-8 text, as UTF-16 units appended to `out`. False on bad UTF-8.
bool TakeUtf8(Cursor& in, std::u16string& out) {
  const auto lead = static_cast<unsigned char>(in.next());
  int extra = 0;
  char32_t c = 0;
  if (lead < 0x80) {
    c = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    c = lead & 0x1Fu, extra = 1;
  } else if ((lead & 0xF0) == 0xE0) {
    c = lead & 0x0Fu, extra = 2;
  } else if ((lead & 0xF8) == 0xF0) {
    c = lead & 0x07u, extra = 3;
  } else {
    return false;
  }
  for (int i = 0; i < extra; ++i) {
    const auto b = static_cast<unsigned char>(in.peek());
    if ((b & 0xC0) != 0x80) return false;
    in.next();
    c = (c << 6) | (b & 0x3Fu);
  }
  if (c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return false;
  if (c >= 0x10000) {
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  } else {
    out += static_cast<char16_t>(c);
  }
  return true;
}

// Text up to an unescaped `end`, with Wine's escapes undone: \a \b \e \f \n \r \t \v, \x and up
// to four hex digits, a backslash and up to three octal digits; any other escaped character
// stands for itself. Nothing when the line ends first or holds bad UTF-8.
std::optional<std::u16string> TakeEscaped(Cursor& in, char end) {
  std::u16string out;
  while (true) {
    if (in.done()) return std::nullopt;
    const char c = in.peek();
    if (c == end) {
      in.next();
      return out;
    }
    if (c != '\\') {
      if (!TakeUtf8(in, out)) return std::nullopt;
      if (out.size() > kMaxValueSize) return std::nullopt;
      continue;
    }
    in.next();
    if (in.done()) return std::nullopt;
    const char e = in.next();
    unsigned value = 0;
    switch (e) {
      case 'a':
        out += u'\a';
        break;
      case 'b':
        out += u'\b';
        break;
      case 'e':
        out += u'\x1B';
        break;
      case 'f':
        out += u'\f';
        break;
      case 'n':
        out += u'\n';
        break;
      case 'r':
        out += u'\r';
        break;
      case 't':
        out += u'\t';
        break;
      case 'v':
        out += u'\v';
        break;
      case 'x': {
        int digits = 0;
        while (digits < 4 && HexDigit(in.peek()) >= 0) {
          value = value * 16 + static_cast<unsigned>(HexDigit(in.next()));
          ++digits;
        }
        if (digits == 0) return std::nullopt;
        out += static_cast<char16_t>(value);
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
        value = static_cast<unsigned>(e - '0');
        for (int digits = 1; digits < 3 && in.peek() >= '0' && in.peek() <= '7'; ++digits) {
          value = value * 8 + static_cast<unsigned>(in.next() - '0');
        }
        out += static_cast<char16_t>(value);
        break;
      }
      default:
        out += static_cast<char16_t>(static_cast<unsigned char>(e));
        break;
    }
    if (out.size() > kMaxValueSize) return std::nullopt;
  }
}

bool OnlyBlanks(std::string_view text) {
  return text.find_first_not_of(" \t") == std::string_view::npos;
}

char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; }

bool SameKey(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

void AppendUtf16Le(std::u16string_view text, std::vector<std::byte>& out) {
  for (const char16_t c : text) {
    out.push_back(static_cast<std::byte>(c & 0xFF));
    out.push_back(static_cast<std::byte>(c >> 8));
  }
}

// Splits `text` into lines, one at a time; a final line without its line feed counts too.
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {}
  std::optional<std::string_view> Next() {
    if (pos_ >= text_.size()) return std::nullopt;
    std::size_t end = text_.find('\n', pos_);
    if (end == std::string_view::npos) end = text_.size();
    std::string_view line = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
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

DefaultValueLookup FindDefaultValue(std::string_view text, std::u16string_view key_path) {
  DefaultValueLookup result;
  Lines lines(text);
  const std::optional<std::string_view> header = lines.Next();
  if (!header || *header != "WINE REGISTRY Version 2") return result;

  bool in_key = false;
  while (const std::optional<std::string_view> line = lines.Next()) {
    Cursor in(*line);
    if (in.Take("[")) {
      if (in_key) break;  // the key's lines end where the next key starts
      const std::optional<std::u16string> name = TakeEscaped(in, ']');
      in_key = name && SameKey(*name, key_path);
      continue;
    }
    if (!in_key) continue;
    if (in.done() || in.peek() == '#' || in.peek() == ';') continue;

    bool is_default = false;
    if (in.Take("@=")) {
      is_default = true;
    } else if (in.Take("\"")) {
      if (!TakeEscaped(in, '"') || !in.Take("=")) return {};
    } else {
      return {};
    }
    std::optional<StoredValue> value = TakeData(in, lines);
    if (!value) return {};
    if (is_default && !result.value) result.value = std::move(value);
  }
  result.status = in_key ? DefaultValueLookup::Status::kFound : DefaultValueLookup::Status::kNoKey;
  return result;
}

}  // namespace quillbax::wine
