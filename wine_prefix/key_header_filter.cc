#include "wine_prefix/key_header_filter.h"

#include "text/ascii.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

namespace quillbax::wine {
namespace {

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

// Where `header` turns out not to name the key written `escaped`, nor one of its ancestors or
// descendants: the index of the byte that tells; npos while it may. Nothing past that byte was
// looked at.
std::size_t RejectedAt(std::string_view header, std::string_view escaped) {
  for (std::size_t i = SamePrefix(header, escaped); i < escaped.size(); ++i) {
    if (i == header.size()) return std::string_view::npos;  // the rest is not at hand yet
    if (AsciiLower(header[i]) == AsciiLower(escaped[i])) continue;
    // Up to here both read alike. Where the header's last byte opened an escape of its own
    // ("\x5c" or "\134" for a separator, "\x5b" for "["), what it stands for is not known
    // here. A backslash in the header may start an escape that stands for the key's character,
    // and Wine reads a "[" as it stands where it writes "\[" itself; the end of the header's
    // name may stand where the key's name ends (an ancestor's header), or just after a
    // separator, which Wine drops ("[A\\]" is the key A).
    std::size_t backslashes = 0;
    while (backslashes < i && header[i - 1 - backslashes] == '\\') ++backslashes;
    // A byte from 0x80 on may be one that Wine drops, not being UTF-8 it takes.
    const bool may =
        backslashes % 2 == 1 || header[i] == '\\' ||
        static_cast<unsigned char>(header[i]) >= 0x80 || (escaped[i] == '\\' && header[i] == '[') ||
        (header[i] == ']' && (escaped[i] == '\\' || (i > 0 && escaped[i - 1] == '\\')));
    return may ? std::string_view::npos : i;
  }
  return std::string_view::npos;
}

}  // namespace

KeyHeaderFilter::KeyHeaderFilter(std::u16string_view key) {
  escaped_ = Escaped(key).value_or("");
  turned_away_.reserve(escaped_.size() + 1);
}

void KeyHeaderFilter::AddLinkToKey(std::u16string_view link) {
  turned_away_.clear();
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
  return RejectedAt(header, escaped_) == std::string_view::npos;
}

bool KeyHeaderFilter::MayMatterAfterAll(std::string_view header) const {
  std::size_t told = RejectedAt(header, escaped_);
  if (told == std::string_view::npos) return true;
  for (const std::string& link : links_to_key_) {
    const std::size_t at = RejectedAt(header, link);
    if (at == std::string_view::npos) return true;
    told = std::max(told, at);
  }
  turned_away_.assign(header.substr(0, told + 1));
  return false;
}

}  // namespace quillbax::wine
