#include "wine_prefix/wine_registry.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>

#include "patch/game_location.h"
#include "text/ascii.h"
#include "text/utf8.h"
#include "wine_prefix/key_header_filter.h"
#include "wine_prefix/wine_case.h"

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

// Each byte's value as a hex digit, -1 for a byte that is none.
constexpr std::array<signed char, 256> kHexDigits = [] {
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

int HexDigit(char c) { return kHexDigits[static_cast<unsigned char>(c)]; }

// Takes up to `most` hex digits at `in` as one number into `number`; how many it took.
int TakeHexNumber(Cursor& in, int most, std::uint32_t& number) {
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

// Key and value names as Wine's server compares them: unit by unit, folded by the case table
// of Wine's ntdll (the server's own key comparison takes exactly the same units for equal).
char16_t Folded(char16_t c) { return c < 0x80 ? AsciiLower(c) : WineLower(c); }

// A key path in the form it is compared in: folded, and its names joined by single
// backslashes, as Wine splits a path (leading, trailing and repeated backslashes name nothing).
std::u16string Normalised(std::u16string_view path, bool fold) {
  std::u16string out(path.size(), u'\0');
  std::size_t n = 0;
  for (const char16_t c : path) {
    if (c == u'\\') {
      if (n != 0 && out[n - 1] != u'\\') out[n++] = u'\\';
      continue;
    }
    out[n++] = fold ? Folded(c) : c;
  }
  if (n != 0 && out[n - 1] == u'\\') --n;
  out.resize(n);
  return out;
}

// Whether `name` is `folded` (already folded) without regard to case, Wine's way.
bool SameName(std::u16string_view name, std::u16string_view folded) {
  return name.size() == folded.size() &&
         std::equal(name.begin(), name.end(), folded.begin(),
                    [](char16_t a, char16_t b) { return Folded(a) == b; });
}

// A key header's name, escapes undone; nothing when it does not parse or is longer than any
// key's path can be.
std::optional<std::u16string> HeaderName(Cursor in) {
  std::u16string name;
  name.reserve(in.rest().size());
  const Scan scan = ScanEscaped(in, ']', [&name](char16_t unit) {
    name += unit;
    return name.size() <= 32767;
  });
  if (scan != Scan::kEnded) return std::nullopt;
  return name;
}

// The target of a registry link, below the machine root ("\Registry\Machine\..."); nothing
// for a link that leads elsewhere, which no lookup of the machine's keys follows.
std::optional<std::u16string> MachineLinkTarget(const StoredValue& value) {
  constexpr std::u16string_view kMachine = u"\\registry\\machine\\";
  if (value.type != 6 || value.data.size() % 2 != 0) return std::nullopt;  // REG_LINK
  const std::size_t units = value.data.size() / 2;
  if (units <= kMachine.size()) return std::nullopt;
  const auto unit = [&value](std::size_t i) { return Utf16LeUnitAt(value.data, i); };
  for (std::size_t i = 0; i < kMachine.size(); ++i) {
    if (Folded(unit(i)) != kMachine[i]) return std::nullopt;
  }
  std::u16string target(units - kMachine.size(), u'\0');
  for (std::size_t i = 0; i < target.size(); ++i) target[i] = unit(kMachine.size() + i);
  return target;
}

// What the file has made of the keys that matter: those marked as links, and the sought key's
// ancestors (a later section may mark one), by their folded paths. A hive has a few dozen
// links; one made to have very many costs no more than a lookup each.
struct LinkKey {
  bool link = false;
  // Where it leads, below the machine root, as its "SymbolicLinkValue" says (nothing when that
  // leads elsewhere), and the same as it is compared. Decoded once: a link is looked through
  // again each time another link is added.
  std::optional<std::u16string> target;
  std::u16string folded_target;
  bool toward_key = false;  // its target leads to the sought key, an ancestor or a descendant

  void SetTarget(const StoredValue& value) {
    target = MachineLinkTarget(value);
    folded_target = target ? Normalised(*target, true) : std::u16string();
  }
  std::size_t target_units() const { return (target ? target->size() : 0) + folded_target.size(); }
};

// How much the link keys of one hive may hold, in UTF-16 units of their paths and targets and a
// share for each key (2 MiB of text): the few dozen links of a Wine prefix hold a few thousand.
// A file that makes more counts as too large, rather than take up memory without end.
constexpr std::size_t kMostLinkUnits = 1 << 20;

class LinkKeys {
 public:
  const LinkKey* Find(std::u16string_view path) const {
    const auto found = keys_.find(path);
    return found == keys_.end() ? nullptr : &found->second;
  }
  LinkKey& Add(std::u16string_view path) {
    if (path.size() >= lengths_.size()) lengths_.resize(path.size() + 1);
    lengths_[path.size()] = true;
    const auto [key, added] = keys_.try_emplace(std::u16string(path));
    if (added) held_ += kKeyShare + path.size();
    return key->second;
  }
  void SetTarget(LinkKey& key, const StoredValue& value) {
    held_ -= key.target_units();
    key.SetTarget(value);
    held_ += key.target_units();
  }
  // What the keys hold, counted as kMostLinkUnits counts it.
  std::size_t held() const { return held_; }

  // Calls `f(path, key)` for each key.
  template <typename F>
  void ForEach(F f) {
    for (auto& [path, key] : keys_) f(path, key);
  }

  // The first key along `path` (folded), from the root down, that is a link: where its name
  // ends in `path`, and the key. With `itself`, `path` as a whole counts too.
  std::optional<std::pair<std::size_t, const LinkKey*>> FirstLink(std::u16string_view path,
                                                                  bool itself) const {
    for (std::size_t end = path.find(u'\\');; end = path.find(u'\\', end + 1)) {
      if (end == std::u16string_view::npos && !itself) return std::nullopt;
      const std::size_t length = std::min(end, path.size());
      const LinkKey* key =
          length < lengths_.size() && lengths_[length] ? Find(path.substr(0, length)) : nullptr;
      if (key && key->link) {
        return std::make_pair(length, key);
      }
      if (end == std::u16string_view::npos) return std::nullopt;
    }
  }

  // The key a section headed `path` (folded) fills as Wine loads it: links along the way, and
  // the key itself when it is one, are followed as they stand when the section starts (a link
  // that its own section makes holds the values after its "#link"). Nothing when a link leads
  // out of the machine's keys or a chain of them is longer than Wine follows.
  std::optional<std::u16string> Resolve(std::u16string path) const {
    for (int hops = 0;; ++hops) {
      const auto link = FirstLink(path, true);
      if (!link) return path;
      if (hops == kMaxLinkHops) return std::nullopt;
      const LinkKey& key = *link->second;
      if (!key.target) return std::nullopt;
      path = key.folded_target + path.substr(link->first);
    }
  }

 private:
  // Looked up by views of paths, without making strings of them.
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view path) const {
      return std::hash<std::u16string_view>()(path);
    }
  };
  static constexpr std::size_t kKeyShare = 64;  // the map's own memory for a key, about

  std::unordered_map<std::u16string, LinkKey, Hash, std::equal_to<>> keys_;
  std::vector<bool> lengths_;  // of the keys' paths: a path of another length needs no lookup
  std::size_t held_ = 0;
};

bool OnlyBlanks(std::string_view text) {
  return text.find_first_not_of(" \t") == std::string_view::npos;
}

// Whether `line` is "#link", by which Wine marks a key as a registry link.
bool IsLinkMark(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line.starts_with("#link") && OnlyBlanks(line.substr(5));
}

// The lines of a file read in pieces, one at a time; a final line without its line feed counts
// too. A line stays valid until the next is taken. What is held at once is bounded whatever
// the file holds: the line being read (at most kMaxLine bytes, else reading fails) and the
// piece after it, or the start of a section being skipped; and no more than `most` bytes
// are read in all.
class Lines {
 public:
  Lines(const ReadMore& read, std::size_t most) : read_(read), left_(most) {}

  std::optional<std::string_view> Next() {
    std::size_t searched = pos_;  // no line feed from pos_ up to here
    while (true) {
      // No further than a line can be: the line feed of a longer one is not looked for.
      const std::size_t end = Find('\n', searched, pos_ + kMaxLine + 1);
      if (end != kNone) return Take(end, end + 1);
      if (at_end_) {
        if (pos_ >= text_.size()) return std::nullopt;
        if (text_.size() - pos_ > kMaxLine) return Fail();
        return Take(text_.size(), text_.size());
      }
      searched = text_.size() - pos_;
      if (!Refill(pos_)) return std::nullopt;
    }
  }

  // The header shortcut: the next key header whose text after "[" passes `wanted`, skipping
  // the lines before it unread, except where what it skips might matter: then the header of the
  // section being skipped is given instead, for its lines to be read one by one. That is a
  // section holding a "#link" line (its key may be a link toward the one sought), one that runs
  // on longer than `held` bytes (it is not held to look for one), and one where a line that
  // starts with "[" follows a line that ends with a backslash (it may continue a hex value
  // rather than start a section). Only a line that starts with "[" or "#" can tell: memchr
  // finds the next of each kind, which spares taking a hive's many value lines one at a time.
  // `wanted` sees the text up to the end of what is buffered, which may run past the header's
  // line or stop short of its end.
  template <typename Wanted>
  std::optional<std::string_view> NextWantedSection(Wanted wanted, std::size_t held) {
    std::size_t header = kNone;   // where the section being skipped starts
    std::size_t from = pos_;      // where the lines not looked at yet start
    std::size_t searched = pos_;  // no line feed from `from` up to here
    while (true) {
      // A "#" line matters only in a section being skipped: it is looked for up to the next
      // header.
      std::size_t bracket = LineStartingWith('[', from, kNone);
      std::size_t hash = header == kNone ? kNone : LineStartingWith('#', from, bracket);
      from = text_.size();
      while (bracket != kNone || hash != kNone) {
        if (hash == kNone) {
          // (Where the line before is empty, as Wine writes it before each header, its line
          // feed tells at once.)
          if (header != kNone && text_[bracket - 2] != '\n' && ContinuesALine(bracket)) {
            pos_ = header;
            return Next();
          }
          if (wanted(text_.substr(bracket + 1))) {
            pos_ = bracket;
            return Next();
          }
          header = bracket;
          bracket = LineStartingWith('[', header + 1, kNone);
          hash = LineStartingWith('#', header + 1, bracket);
          continue;
        }
        const Mark mark = LinkMarkAt(hash, searched);
        if (mark == Mark::kYes) {
          pos_ = header;
          return Next();
        }
        if (mark == Mark::kUnfinished) {
          from = hash;
          break;
        }
        hash = LineStartingWith('#', hash + 1, bracket);
      }
      if (at_end_) {
        pos_ = text_.size();
        return std::nullopt;
      }
      // Keep the skipped section, else the last line, unfinished.
      std::size_t keep = LineStart(from);
      if (header != kNone) {
        if (text_.size() - header > held) {
          pos_ = header;
          return Next();
        }
        keep = header;
        header = 0;
      }
      searched = text_.size() - keep;
      from -= keep;
      if (!Refill(keep)) return std::nullopt;
    }
  }

  // Makes the line last taken the next one again.
  void PutBack() { pos_ = line_start_; }

  // Whether reading failed, or a line was too long to be a registry's.
  bool failed() const { return failed_; }
  // Whether the file held more than the bytes it may (reading failed then too).
  bool too_large() const { return too_large_; }

 private:
  static constexpr std::size_t kNone = std::string_view::npos;
  static constexpr std::size_t kChunk = 1 << 16;
  static constexpr std::size_t kMaxLine = 16 << 20;

  // Where `c` first stands in the text from `from` up to `limit` (at most its end); kNone where
  // it does not.
  std::size_t Find(char c, std::size_t from, std::size_t limit) const {
    limit = std::min(limit, text_.size());
    if (from >= limit) return kNone;
    const void* found = std::memchr(text_.data() + from, c, limit - from);
    return found ? static_cast<std::size_t>(static_cast<const char*>(found) - text_.data()) : kNone;
  }

  // Whether the line before the one at `at` ends with a backslash, blanks and carriage returns
  // aside, as a line of hex bytes does that goes on in the next.
  bool ContinuesALine(std::size_t at) const {
    const char* const start = text_.data();
    const char* end = start + at - 1;  // the line feed
    while (end > start && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\r')) --end;
    return end > start && end[-1] == '\\';
  }

  enum class Mark { kNo, kYes, kUnfinished };

  // Whether the line at `at`, which starts with "#", is "#link"; kUnfinished while too little of
  // it is read to tell. No line feed stands from `at` up to `searched`, if that is further.
  Mark LinkMarkAt(std::size_t at, std::size_t searched) const {
    constexpr std::string_view kLink = "#link";
    const std::string_view rest = text_.substr(at);
    if (!rest.starts_with(kLink)) {
      return !at_end_ && kLink.starts_with(rest) ? Mark::kUnfinished : Mark::kNo;
    }
    std::size_t end = Find('\n', std::max(at, searched), text_.size());
    if (end == kNone) {
      if (!at_end_) return Mark::kUnfinished;
      end = text_.size();
    }
    return IsLinkMark(text_.substr(at, end - at)) ? Mark::kYes : Mark::kNo;
  }

  // Where the first line from `from` on, before `limit` (kNone: the end of the text), that
  // starts with `c` starts; kNone where there is none.
  std::size_t LineStartingWith(char c, std::size_t from, std::size_t limit) const {
    for (std::size_t at = Find(c, from, limit); at != kNone; at = Find(c, at + 1, limit)) {
      if (at == 0 || text_[at - 1] == '\n') return at;  // the buffer starts with a line
    }
    return kNone;
  }

  // Where the line that holds `at` (or ends the text there) starts, from pos_ on.
  std::size_t LineStart(std::size_t at) const {
    const std::size_t feed = at > pos_ ? text_.rfind('\n', at - 1) : kNone;
    return feed == kNone || feed < pos_ ? pos_ : feed + 1;
  }

  std::string_view Take(std::size_t end, std::size_t next) {
    line_start_ = pos_;
    std::string_view line = text_.substr(pos_, end - pos_);
    pos_ = next;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
  }

  std::nullopt_t Fail() {
    failed_ = true;
    return std::nullopt;
  }

  // Keeps the text from `keep` on at the front of the buffer, where pos_ then is, and appends
  // the next piece to it. False, with failed() set, on a read error, on an unfinished line longer
  // than a registry's, or once more bytes are read than it may.
  bool Refill(std::size_t keep) {
    const std::size_t kept = text_.size() - keep;
    if (kept > kMaxLine) {
      failed_ = true;
      return false;
    }
    if (!buffer_ || (capacity_ == kChunk && 2 * kept > kChunk)) {
      // A small buffer while what is kept fills less than half of it, as a hive's lines do;
      // past that, one for the longest line and a piece. Not zero-filled: only what is read
      // into is touched, and so takes up memory.
      capacity_ = buffer_ ? kMaxLine + kChunk : kChunk;
      auto bigger = std::make_unique_for_overwrite<char[]>(capacity_);
      if (kept > 0) std::memcpy(bigger.get(), text_.data() + keep, kept);
      buffer_ = std::move(bigger);
    } else if (keep > 0 && kept > 0) {
      std::memmove(buffer_.get(), text_.data() + keep, kept);
    }
    // As long as what is kept, so that a long line is searched a few times, not once a piece.
    const std::size_t room = std::min(std::max(kChunk, kept), capacity_ - kept);
    const std::ptrdiff_t n = read_(std::span<char>(buffer_.get() + kept, room));
    if (n < 0 || static_cast<std::size_t>(n) > left_) {
      too_large_ = n >= 0;
      failed_ = true;
      return false;
    }
    left_ -= static_cast<std::size_t>(n);
    at_end_ = n == 0;
    text_ = std::string_view(buffer_.get(), kept + static_cast<std::size_t>(n));
    pos_ = 0;
    return true;
  }

  const ReadMore& read_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t left_;  // bytes it may still read
  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t line_start_ = 0;
  bool at_end_ = false;
  bool failed_ = false;
  bool too_large_ = false;
};

// Comma-separated hex bytes; a trailing backslash continues them on the next line. Returns false
// when they do not parse.
bool TakeHexBytes(Cursor first, Lines& lines, StoredValue& value) {
  Cursor in = first;
  while (true) {
    // Runs of "xx," as Wine writes them, taken three characters at a time; anything else is
    // taken by the rules below.
    const std::string_view run = in.rest();
    const std::size_t most = std::min(run.size() / 3, kMaxValueSize - value.data.size());
    if (value.data.capacity() - value.data.size() < most) {
      value.data.reserve(std::max(2 * value.data.capacity(), value.data.size() + most));
    }
    std::size_t n = 0;
    for (const char* c = run.data(); n < most && c[2] == ','; ++n, c += 3) {
      const int high = HexDigit(c[0]);
      const int low = HexDigit(c[1]);
      if (high < 0 || low < 0) break;
      value.data.push_back(static_cast<std::byte>(high * 16 + low));
    }
    if (n > 0) in = Cursor(run.substr(3 * n));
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
    if (TakeHexNumber(in, 8, type) == 0 || !in.Take("):")) return std::nullopt;
  }
  value.type = type;
  if (typed_hex || in.Take("hex:")) {
    if (!typed_hex) value.type = 3;  // REG_BINARY
    if (!TakeHexBytes(in, lines, value)) return std::nullopt;
    return value;
  }
  if (!typed_string && in.Take("dword:")) {
    std::uint32_t number = 0;
    if (TakeHexNumber(in, 8, number) == 0 || !OnlyBlanks(in.rest())) return std::nullopt;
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

// Whether `path` is `key` or a key below it (both folded).
bool Within(std::u16string_view path, std::u16string_view key) {
  return path.starts_with(key) && (path.size() == key.size() || path[key.size()] == u'\\');
}

// What one section sets: its default value, whether it marks its key a link, and the link's
// target value. Only what matters here is kept.
struct SectionLines {
  std::optional<StoredValue> default_value;
  bool link = false;
  std::optional<StoredValue> link_value;
};

// One value line ("@=...", or "\"name\"=..." where the empty name is the default value too),
// with its continuation lines. With `all`, every line is parsed and the default value and
// "SymbolicLinkValue" (in any case) are kept; without, only a line of the latter is parsed, and
// one that does not parse is passed over. False when a line that must parse does not.
bool TakeValueLine(Cursor in, Lines& lines, SectionLines& section, bool all) {
  bool is_default = false, is_link_value = false;
  if (in.Take("@=")) {
    is_default = true;
  } else if (in.Take("\"")) {
    static constexpr std::u16string_view kLinkValue = u"symboliclinkvalue";
    std::u16string name;
    const auto keep = [&name](char16_t unit) {
      if (name.size() <= kLinkValue.size()) name += unit;  // longer than any name that matters
      return true;
    };
    if (ScanEscaped(in, '"', keep) != Scan::kEnded || !in.Take("=")) return !all;
    is_default = name.empty();
    is_link_value = SameName(name, kLinkValue);
  } else {
    return !all;
  }
  if (!all && !is_link_value) return true;
  std::optional<StoredValue> value = TakeData(in, lines);
  if (!value) return !all;
  if (is_default) section.default_value = std::move(value);
  if (is_link_value) section.link_value = std::move(value);
  return true;
}

// What a section's key is to the lookup.
enum class Role {
  kSkipped,     // another key, not a link as far as its first lines tell: its lines unread
  kKey,         // the sought key
  kDescendant,  // below it: loading it creates the key, and sets nothing on it
  kOther,       // an ancestor, or a key that may be a link: read for "#link" and its target
};

DefaultValueLookup TooLarge() {
  DefaultValueLookup result;
  result.status = DefaultValueLookup::Status::kTooLarge;
  return result;
}

// The answer for a file that was not read to its end, or whose key's lines do not parse.
DefaultValueLookup Unreadable(const Lines& lines) {
  return lines.too_large() ? TooLarge() : DefaultValueLookup();
}

// The parser, one pass: the header line, then key headers, and the lines of the sections that
// matter. Every section of the sought key is merged in file order; links along the way are
// followed as they stand when each section is read, the way Wine loads the file; links along
// the sought key's own path are reported as they stand at the end, the way Wine looks it up.
DefaultValueLookup FindIn(Lines& lines, std::u16string_view key_path, HeaderShortcut shortcut) {
  DefaultValueLookup result;
  const std::optional<std::string_view> header = lines.Next();
  if (!header || *header != "WINE REGISTRY Version 2") return result;

  const std::u16string key = Normalised(key_path, false);
  const std::u16string folded_key = Normalised(key, true);
  // Outside the sections that matter, only headers that may start one are decoded: those of
  // sections that Lines::NextWantedSection cannot pass over knowing they do not (those that hold
  // "#link", among others), and those KeyHeaderFilter lets through: the key's, its ancestors'
  // and descendants', and those at or under links that lead toward it (`toward_key`).
  KeyHeaderFilter filter(key);
  const auto may_matter = [&filter](std::string_view text) { return filter.MayMatter(text); };
  std::vector<std::u16string> toward_key;  // the paths of the links that lead toward the key

  LinkKeys links;
  bool key_seen = false;
  std::optional<StoredValue> default_value;
  Role role = Role::kSkipped;
  std::u16string path;  // of the section being read, folded, links resolved
  SectionLines section;
  // Whether `entry`, a link not yet known to, now leads toward the key: to it, an ancestor or a
  // descendant, or to a key at or above another link that leads toward it (a section named
  // through both lands there); if so, it is marked.
  const auto TowardKey = [&](LinkKey& entry) {
    // Once every header is let through, which links lead where no longer matters.
    if (entry.toward_key || !entry.target || filter.LetsAllThrough()) return false;
    const auto toward = [&](std::u16string_view lands) {
      return Within(lands, folded_key) || Within(folded_key, lands) ||
             std::any_of(toward_key.begin(), toward_key.end(),
                         [lands](const std::u16string& link) { return Within(link, lands); });
    };
    // Most targets pass no other link: they land as they stand.
    if (!links.FirstLink(entry.folded_target, true)) {
      entry.toward_key = toward(entry.folded_target);
    } else {
      const std::optional<std::u16string> lands = links.Resolve(entry.folded_target);
      entry.toward_key = lands && toward(*lands);
    }
    return entry.toward_key;
  };
  const auto end_section = [&] {
    if (role == Role::kKey) {
      if (section.default_value) default_value = std::move(section.default_value);
    }
    if (role == Role::kKey || role == Role::kOther) {
      const bool ancestor = folded_key.starts_with(path) && folded_key[path.size()] == u'\\';
      if (section.link || role == Role::kKey || ancestor || links.Find(path)) {
        LinkKey& entry = links.Add(path);
        entry.link = entry.link || section.link;
        if (section.link_value) links.SetTarget(entry, *section.link_value);
        if (entry.link && TowardKey(entry)) {
          filter.AddLinkToKey(path);
          toward_key.push_back(path);
          // Links that lead through this one, or to a key above it, now lead toward the key
          // too, and so do links that lead to those: each looked at again until no more do.
          for (std::size_t known = 0; known != toward_key.size();) {
            known = toward_key.size();
            links.ForEach([&](const std::u16string& other_path, LinkKey& other) {
              if (other.link && TowardKey(other)) {
                filter.AddLinkToKey(other_path);
                toward_key.push_back(other_path);
              }
            });
          }
        }
      }
    }
    section = {};
    role = Role::kSkipped;
  };

  while (true) {
    const bool filtered = role == Role::kSkipped;
    const std::optional<std::string_view> line =
        filtered && shortcut.enabled ? lines.NextWantedSection(may_matter, shortcut.held)
                                     : lines.Next();
    if (!line) break;
    Cursor in(*line);
    if (in.Take("[")) {
      end_section();
      if (links.held() > kMostLinkUnits) return TooLarge();
      if (!filtered) {
        // The next section starts: the shortcut decides whether it is read.
        lines.PutBack();
        continue;
      }
      const std::optional<std::u16string> name = HeaderName(in);
      // A section whose name does not parse, or whose links lead nowhere, is not loaded.
      std::optional<std::u16string> resolved =
          name ? links.Resolve(Normalised(*name, true)) : std::nullopt;
      if (!resolved || resolved->empty()) continue;
      path = std::move(*resolved);
      if (path == folded_key) {
        role = Role::kKey;
        key_seen = true;
      } else if (path.starts_with(folded_key) && path[folded_key.size()] == u'\\') {
        role = Role::kDescendant;
        key_seen = true;
      } else {
        role = Role::kOther;
      }
      continue;
    }
    if (role == Role::kSkipped || role == Role::kDescendant) continue;
    if (in.Take("#link")) {
      if (OnlyBlanks(in.rest())) section.link = true;
      continue;
    }
    if (in.done() || in.peek() == '#' || in.peek() == ';') continue;
    // The key's own lines must all parse; of other keys', only the link's target is read.
    if (!TakeValueLine(in, lines, section, role == Role::kKey)) return Unreadable(lines);
  }
  end_section();
  if (lines.failed()) return Unreadable(lines);
  if (links.held() > kMostLinkUnits) return TooLarge();

  result.status = DefaultValueLookup::Status::kNoKey;
  if (const auto link = links.FirstLink(folded_key, true)) {
    // A link whose target is not below the machine root leads nowhere that is looked in.
    const LinkKey& entry = *link->second;
    if (entry.target) result.link = *entry.target + key.substr(link->first);
    return result;
  }
  if (key_seen) {
    result.status = DefaultValueLookup::Status::kFound;
    result.value = std::move(default_value);
  }
  return result;
}

}  // namespace

DefaultValueLookup FindDefaultValue(const ReadMore& read, std::u16string_view key_path,
                                    std::size_t most, HeaderShortcut shortcut) {
  Lines lines(read, most);
  return FindIn(lines, key_path, shortcut);
}

}  // namespace quillbax::wine
