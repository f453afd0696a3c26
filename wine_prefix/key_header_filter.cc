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
    return header[i] == '\\' || escaped[i] == '\\';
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
  std::optional<std::string> escaped = Escaped(link);
  if (escaped && !escaped->empty()) {
    if (std::find(links_to_key_.begin(), links_to_key_.end(), *escaped) == links_to_key_.end()) {
      links_to_key_.push_back(std::move(*escaped));
    }
  } else {
    escaped_.clear();
  }
}

bool KeyHeaderFilter::MayName(std::string_view header) const {
  return MayNameEscaped(header, escaped_);
}

bool KeyHeaderFilter::LastNameDiffers(std::string_view name) const {
  if (last_name_.empty()) return false;
  // The name ends at its only "]"; any more, and an escape may hide where.
  const std::size_t close = name.find(']');
  if (close == std::string_view::npos || name.find(']', close + 1) != std::string_view::npos) {
    return false;
  }
  std::size_t start = close;
  while (start > 0) {
    const auto c = static_cast<unsigned char>(name[start - 1]);
    if (c < 0x20 || c > 0x7E) return false;
    if (c == '\\') break;
    --start;
  }
  if (start == close) return false;  // a trailing backslash, which names nothing
  // An odd run of backslashes before the name escapes its first character.
  std::size_t run = 0;
  while (run < start && name[start - 1 - run] == '\\') ++run;
  if (run % 2 != 0) return false;
  const std::string_view last = name.substr(start, close - start);
  return last.size() != last_name_.size() ||
         !std::equal(last.begin(), last.end(), last_name_.begin(),
                     [](char a, char b) { return AsciiLower(a) == AsciiLower(b); });
}

bool KeyHeaderFilter::MayMatter(std::string_view text) const {
  if (MayName(text)) return true;
  for (const std::string& link : links_to_key_) {
    if (MayNameEscaped(text, link)) return true;
  }
  std::size_t end = text.find('\n');
  if (end == std::string_view::npos || !LastNameDiffers(text.substr(0, end))) return true;
  // Wine writes "#time=...", then "#class=..." and "#link" where a key has them.
  while (true) {
    const std::size_t start = end + 1;
    if (start >= text.size()) return true;
    if (text[start] != '#') return false;
    if (text.substr(start).starts_with("#link")) return true;
    end = text.find('\n', start);
    if (end == std::string_view::npos) return true;
  }
}

}  // namespace quillbax::wine
