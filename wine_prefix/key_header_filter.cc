#include "wine_prefix/key_header_filter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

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

}  // namespace

KeyHeaderFilter::KeyHeaderFilter(std::u16string_view key) {
  for (const char16_t c : key) {
    if (c < 0x20 || c > 0x7E) {
      escaped_.clear();
      return;
    }
    if (c == u'\\' || c == u'[' || c == u']') escaped_ += '\\';
    escaped_ += static_cast<char>(c);
  }
}

bool KeyHeaderFilter::MayName(std::string_view header) const {
  for (std::size_t i = SamePrefix(header, escaped_); i < escaped_.size(); ++i) {
    if (i == header.size()) return true;  // the rest is not at hand yet
    if (AsciiLower(header[i]) == AsciiLower(escaped_[i])) continue;
    return header[i] == '\\' || escaped_[i] == '\\';
  }
  return true;
}

}  // namespace quillbax::wine
