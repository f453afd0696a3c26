#ifndef QUILLBAX_WINE_PREFIX_KEY_HEADER_FILTER_H_
#define QUILLBAX_WINE_PREFIX_KEY_HEADER_FILTER_H_

#include <string>
#include <string_view>

namespace quillbax::wine {

// Tells, from a key header's raw bytes, which headers cannot name one sought key: a hive holds
// thousands of keys, and nearly all of them differ from the sought one within a few bytes,
// before any escape. Only headers it lets through need decoding.
class KeyHeaderFilter {
 public:
  explicit KeyHeaderFilter(std::u16string_view key);

  // False only when the header's text after "[" cannot name the key: the two differ, ignoring
  // ASCII case, at a byte where neither has an escape. `header` may be cut short, or run on
  // past its line: what is not at hand yet is not held against it.
  bool MayName(std::string_view header) const;

 private:
  // The key as Wine writes it in a header, "\\", "[" and "]" escaped; empty (letting every
  // header through) when the key is not all printable ASCII, which Wine escapes in other ways.
  std::string escaped_;
};

}  // namespace quillbax::wine

#endif  // QUILLBAX_WINE_PREFIX_KEY_HEADER_FILTER_H_
