#include "wine_prefix/wine_registry.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "wine_prefix/key_header_filter.h"
#include "wine_prefix/utf8.h"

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

// The escaped text up to `end`, appended to `out` as UTF-16LE bytes; false when it is bad or
// longer than kMaxValueSize characters.
bool TakeEscapedUtf16Le(Cursor& in, char end, std::vector<std::byte>& out) {
  const std::size_t start = out.size();
  return ScanEscaped(in, end, [&out, start](char16_t unit) {
           out.push_back(static_cast<std::byte>(unit & 0xFF));
           out.push_back(static_cast<std::byte>(unit >> 8));
           return out.size() - start <= 2 * kMaxValueSize;
         }) == Scan::kEnded;
}

char16_t AsciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; }

// How much of `key` the escaped key name up to "]" names, without regard to ASCII case: all of
// it, or a part of it that ends where one of its names ends (an ancestor of the key). Nothing
// for any other key. Reads no further than the first difference, which for nearly every key of
// a hive comes early.
std::optional<std::size_t> KeyPrefixNamed(Cursor in, std::u16string_view key) {
  std::size_t matched = 0;
  const Scan scan = ScanEscaped(in, ']', [&](char16_t unit) {
    if (matched == key.size() || AsciiLower(unit) != AsciiLower(key[matched])) return false;
    ++matched;
    return true;
  });
  if (scan != Scan::kEnded || matched == 0) return std::nullopt;
  if (matched < key.size() && key[matched] != u'\\') return std::nullopt;
  return matched;
}

// The target of a registry link, below the machine root ("\Registry\Machine\..."); nothing
// for a link that leads elsewhere, which no lookup of the machine's keys follows.
std::optional<std::u16string> MachineLinkTarget(const StoredValue& value) {
  constexpr std::u16string_view kMachine = u"\\registry\\machine\\";
  if (value.type != 6 || value.data.size() % 2 != 0) return std::nullopt;  // REG_LINK
  std::u16string target;
  for (std::size_t i = 0; i + 1 < value.data.size(); i += 2) {
    target += static_cast<char16_t>(std::to_integer<unsigned>(value.data[i]) |
                                    (std::to_integer<unsigned>(value.data[i + 1]) << 8));
  }
  if (target.size() <= kMachine.size()) return std::nullopt;
  for (std::size_t i = 0; i < kMachine.size(); ++i) {
    if (AsciiLower(target[i]) != kMachine[i]) return std::nullopt;
  }
  return target.substr(kMachine.size());
}

bool OnlyBlanks(std::string_view text) {
  return text.find_first_not_of(" \t") == std::string_view::npos;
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

  // The next line that starts with `first` and whose text after it passes `wanted`, skipping
  // the lines before it unread: only where such a line starts matters, and memchr finds that
  // fastest. `wanted` sees the text up to the end of what is buffered, which may run past the
  // line or stop short of its end; lines it turns away are skipped without finding their end.
  template <typename Wanted>
  std::optional<std::string_view> NextLineStartingWith(char first, Wanted wanted) {
    while (true) {
      for (std::size_t at = text_.find(first, pos_); at != std::string_view::npos;
           at = text_.find(first, at + 1)) {
        if ((at == 0 || text_[at - 1] == '\n') && wanted(text_.substr(at + 1))) {
          pos_ = at;
          return Next();
        }
      }
      if (at_end_) {
        pos_ = text_.size();
        return std::nullopt;
      }
      // Only an unfinished last line can still start that way: keep just that.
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
  if (!in.Take("\"") || !TakeEscapedUtf16Le(in, '"', value.data) || !OnlyBlanks(in.rest())) {
    return std::nullopt;
  }
  value.data.insert(value.data.end(), 2, std::byte{0});  // Wine keeps the terminator
  return value;
}

// What the parser gathers of one key: its default value, and whether it is a link and where to.
struct KeyLines {
  std::optional<StoredValue> default_value;
  bool link = false;
  std::optional<StoredValue> link_value;
};

// One value line of a key ("@=..." or "\"name\"=..."), with its continuation lines. Only the
// default value and a link's "SymbolicLinkValue" are kept. False when the line does not parse.
bool TakeValueLine(Cursor in, Lines& lines, KeyLines& key) {
  bool is_default = false, is_link_value = false;
  if (in.Take("@=")) {
    is_default = true;
  } else if (in.Take("\"")) {
    std::u16string name;
    const auto keep = [&name](char16_t unit) {
      if (name.size() < 64) name += unit;  // longer than any name that matters here
      return true;
    };
    if (ScanEscaped(in, '"', keep) != Scan::kEnded || !in.Take("=")) return false;
    constexpr std::u16string_view kLinkValue = u"symboliclinkvalue";
    is_link_value = name.size() == kLinkValue.size() &&
                    std::equal(name.begin(), name.end(), kLinkValue.begin(),
                               [](char16_t a, char16_t b) { return AsciiLower(a) == b; });
  } else {
    return false;
  }
  std::optional<StoredValue> value = TakeData(in, lines);
  if (!value) return false;
  if (is_default && !key.default_value) key.default_value = std::move(value);
  if (is_link_value) key.link_value = std::move(value);
  return true;
}

// The parser: the header line, then key headers, and the lines of the sought key and of its
// ancestors. Wine writes every key before the keys below it, so the sought key's ancestors
// have all been read when its own lines end.
DefaultValueLookup FindIn(Lines& lines, std::u16string_view key_path) {
  DefaultValueLookup result;
  const std::optional<std::string_view> header = lines.Next();
  if (!header || *header != "WINE REGISTRY Version 2") return result;

  // Outside the key, only headers that may name it are looked at (see KeyHeaderFilter); that
  // lets its ancestors' headers through too.
  const KeyHeaderFilter filter(key_path);
  const auto may_name = [&filter](std::string_view text) { return filter.MayName(text); };
  std::optional<std::size_t> named;  // how much of key_path the current key names
  KeyLines key;
  while (const std::optional<std::string_view> line =
             named ? lines.Next() : lines.NextLineStartingWith('[', may_name)) {
    Cursor in(*line);
    if (in.Take("[")) {
      // A link along the path takes the lookup elsewhere: the first one met, nearest the root.
      if (named && key.link) break;
      if (named == key_path.size()) break;  // the key's lines end where the next key starts
      named = KeyPrefixNamed(in, key_path);
      key = {};
      continue;
    }
    if (!named) continue;
    if (in.Take("#link")) {
      if (OnlyBlanks(in.rest())) key.link = true;
      continue;
    }
    if (in.done() || in.peek() == '#' || in.peek() == ';') continue;
    if (*named < key_path.size()) {
      // An ancestor: only its link, if it is one, matters; its other lines are not read.
      if (in.peek() == '"' && in.rest().starts_with("\"SymbolicLinkValue\"=") &&
          !TakeValueLine(in, lines, key)) {
        return {};
      }
      continue;
    }
    if (!TakeValueLine(in, lines, key)) return {};
  }
  if (lines.failed()) return {};
  if (named && key.link) {
    // A link whose target is not below the machine root leads nowhere that is looked in.
    const std::optional<std::u16string> target =
        key.link_value ? MachineLinkTarget(*key.link_value) : std::nullopt;
    if (target) result.link = DefaultValueLookup::Link{*named, *target};
    result.status = DefaultValueLookup::Status::kNoKey;
    return result;
  }
  if (named == key_path.size()) {
    result.status = DefaultValueLookup::Status::kFound;
    result.value = std::move(key.default_value);
  } else {
    result.status = DefaultValueLookup::Status::kNoKey;
  }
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
