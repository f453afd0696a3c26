#ifndef QUILLBAX_WINE_PREFIX_KEY_HEADER_FILTER_H_
#define QUILLBAX_WINE_PREFIX_KEY_HEADER_FILTER_H_

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace quillbax::wine {

// Tells, from a key header's raw bytes, which headers cannot name one sought key: a hive holds
// thousands of keys, and nearly all of them differ from the sought one within a few bytes,
// before any escape. Only headers it lets through need decoding.
class KeyHeaderFilter {
 public:
  explicit KeyHeaderFilter(std::u16string_view key);

  // False only when the header's text after "[" cannot name the key, an ancestor or a
  // descendant:
  // the two differ, ignoring ASCII case, at a byte where neither has an escape (no other unit
  // folds to an ASCII letter in Wine's case table). `header` may be cut short, or run on past
  // its line: what is not at hand yet is not held against it.
  bool MayName(std::string_view header) const;

  // False only when the header cannot name the key, an ancestor or a descendant (MayName),
  // nor a link added by AddLinkToKey, an ancestor or a descendant of it. Inline: it is asked
  // of every header in a hive, and most are told at once.
  bool MayMatter(std::string_view header) const {
    // A hive lists its keys in order, so a header mostly shares its start with the one before:
    // where it shares every byte that turned that one away, it is turned away alike.
    return !StartsWith(header, turned_away_) && MayMatterAfterAll(header);
  }

  // A key (unescaped) that is a link to the sought key, an ancestor or a descendant of it: a
  // section headed with its name, or a name below it, is loaded through the link, and may
  // land in the key.
  void AddLinkToKey(std::u16string_view link);

  // Whether every header may matter.
  bool LetsAllThrough() const { return escaped_.empty(); }

 private:
  // Whether `text` starts with `start`, not empty: for a start of 8 to 16 bytes, as most are (a
  // header is mostly told from the key within its first two names), two loads of eight bytes
  // each.
  static bool StartsWith(std::string_view text, std::string_view start) {
    const std::size_t n = start.size();
    if (n == 0 || text.size() < n) return false;
    if (n < 8 || n > 16) return std::memcmp(text.data(), start.data(), n) == 0;
    std::uint64_t a, b, c, d;
    std::memcpy(&a, text.data(), 8);
    std::memcpy(&b, start.data(), 8);
    std::memcpy(&c, text.data() + n - 8, 8);
    std::memcpy(&d, start.data() + n - 8, 8);
    return a == b && c == d;
  }

  bool MayMatterAfterAll(std::string_view header) const;

  // The key as Wine writes it in a header, "\\", "[" and "]" escaped; empty (letting every
  // header through) when the key, or a link to it, is not all printable ASCII, which Wine
  // escapes in other ways.
  std::string escaped_;
  std::vector<std::string> links_to_key_;  // escaped alike
  // The start of the header last turned away, up to the byte that told: a header that starts
  // with it is turned away too.
  mutable std::string turned_away_;
};

}  // namespace quillbax::wine

#endif  // QUILLBAX_WINE_PREFIX_KEY_HEADER_FILTER_H_
