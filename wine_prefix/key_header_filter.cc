#include "wine_prefix/key_header_filter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

namespace quillbax::wine {
namespace {

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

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

// `key` as Wine writes it in a header, "\\", "[" and "]" escaped; nothing when it is not all
// printable ASCII, which Wine escapes in other ways.
std::optional<std::string> Escaped(std::u16string_view key) {
  std::string escaped;
  for (const char16_t c : key) {
    if (c < 0x20 || c > 0x7E) return std::nullopt;
    if (c == u'\\' || c == u'[' || c == u']') escaped += '\\';
    escaped += static_cast<char>(c);
  }
  return escaped;
}

// Whether `header` may name the key written `escaped`, or one of its ancestors or descendants.
bool MayNameEscaped(std::string_view header, std::string_view escaped) {
  for (std::size_t i = SamePrefix(header, escaped); i < escaped.size(); ++i) {
    if (i == header.size()) return true;  // the rest is not at hand yet
    if (AsciiLower(header[i]) == AsciiLower(escaped[i])) continue;
    // Up to here both read alike. A backslash in the header may start an escape that stands
    // for the key's character; where the key's name ends, only the end of the header's name
    // (an ancestor's header) may stand.
    return header[i] == '\\' || (escaped[i] == '\\' && header[i] == ']');
  }
  return true;
}

}  // namespace

KeyHeaderFilter::KeyHeaderFilter(std::u16string_view key) {
  const std::size_t last = key.rfind(u'\\');
  for (const char16_t c : key.substr(last == std::u16string_view::npos ? 0 : last + 1)) {
    if (c < 0x20 || c > 0x7E || c == u'[' || c == u']') {
      last_name_.clear();
      break;
    }
    last_name_ += static_cast<char>(c);
  }
  escaped_ = Escaped(key).value_or("");
}

void KeyHeaderFilter::AddLinkToKey(std::u16string_view link) {
  // Past a few, each header would be held against each: let them all through instead.
  constexpr std::size_t kMostLinks = 32;
  std::optional<std::string> escaped = Escaped(link);
  if (!escaped || escaped->empty() || links_to_key_.size() == kMostLinks) {
    escaped_.clear();
  } else if (std::find(links_to_key_.begin(), links_to_key_.end(), *escaped) ==
             links_to_key_.end()) {
    links_to_key_.push_back(std::move(*escaped));
  }
}

bool KeyHeaderFilter::MayName(std::string_view header) const {
  return MayNameEscaped(header, escaped_);
}

bool KeyHeaderFilter::LastNameDiffers(std::string_view header, std::size_t close) const {
  if (last_name_.empty()) return false;
  const std::size_t n = last_name_.size();
  if (close < n) return true;  // fewer bytes than the name has characters
  // Most headers differ from the name in its last bytes, as they stand.
  std::size_t same = 0;
  while (same < n && AsciiLower(header[close - 1 - same]) == AsciiLower(last_name_[n - 1 - same])) {
    ++same;
  }
  if (same < n) {
    // They differ, unless an escape is in play: its backslash would be among these bytes or
    // the five before them (the longest escape, \xHHHH, takes six).
    // (Short stretches: a loop beats a call to memchr.)
    const std::size_t from = close - n >= 5 ? close - n - 5 : 0;
    if (std::find(header.begin() + from, header.begin() + close, '\\') == header.begin() + close) {
      return true;
    }
  }
  // The last name as it stands, back to the backslash of the separator before it.
  std::size_t start = close;
  while (start > 0) {
    const auto c = static_cast<unsigned char>(header[start - 1]);
    if (c < 0x20 || c > 0x7E) return false;
    if (c == '\\') break;
    --start;
  }
  if (start == close) return false;  // a trailing backslash, which names nothing
  // An odd run of backslashes before the name escapes its first character.
  std::size_t run = 0;
  while (run < start && header[start - 1 - run] == '\\') ++run;
  if (run % 2 != 0) return false;
  const std::string_view last = header.substr(start, close - start);
  return last.size() != n ||
         !std::equal(last.begin(), last.end(), last_name_.begin(),
                     [](char a, char b) { return AsciiLower(a) == AsciiLower(b); });
}

bool KeyHeaderFilter::MayMatter(std::string_view text) const {
  if (MayName(text)) return true;
  for (const std::string& link : links_to_key_) {
    if (MayNameEscaped(text, link)) return true;
  }
  // Wine's name ends at the first "]"; one that an escape hides ends the name early here, and
  // the name as read here then may matter.
  const std::size_t close = text.find(']');
  if (close == std::string_view::npos || !LastNameDiffers(text, close)) return true;
  // Wine writes "#time=...", then "#class=..." and "#link" where a key has them. (Short
  // lines: a loop beats a call to memchr.)
  const auto line_end = [&text](std::size_t from) {
    const auto end = std::find(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), '\n');
    return end == text.end() ? std::string_view::npos
                             : static_cast<std::size_t>(end - text.begin());
  };
  std::size_t end = line_end(close);
  while (true) {
    if (end == std::string_view::npos) return true;  // not at hand yet
    const std::size_t start = end + 1;
    if (start >= text.size()) return true;
    if (text[start] != '#') return false;
    if (text.substr(start).starts_with("#link")) return true;
    end = line_end(start);
  }
}

}  // namespace quillbax::wine
