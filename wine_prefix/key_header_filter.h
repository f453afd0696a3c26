#ifndef QUILLBAX_WINE_PREFIX_KEY_HEADER_FILTER_H_
#define QUILLBAX_WINE_PREFIX_KEY_HEADER_FILTER_H_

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

  // False only when the header's text after "[" cannot name the key or one of its ancestors:
  // the two differ, ignoring ASCII case, at a byte where neither has an escape (no other unit
  // folds to an ASCII letter in Wine's case table). `header` may be cut short, or run on past
  // its line: what is not at hand yet is not held against it.
  bool MayName(std::string_view header) const;

  // False only when the section that `text` (after "[") starts cannot matter to the key: it
  // cannot name the key or an ancestor (MayName), nor a link added by AddLinkToKey; its last
  // name is not the key's (links along the way keep the last name); and the comment lines Wine
  // writes after a header hold no "#link". `text` runs on past the header; when it stops
  // before that is settled, the section may matter.
  bool MayMatter(std::string_view text) const;

  // A key (unescaped) that is a link to the sought key, or below it: a section headed with its
  // name is loaded into the link's target, whatever its last name.
  void AddLinkToKey(std::u16string_view link);

 private:
  // Whether the name of `header` (its text after "[", the name ending at `close`) has a last
  // name that is not the key's, without regard to ASCII case; false where escapes leave that
  // open.
  bool LastNameDiffers(std::string_view header, std::size_t close) const;

  // The key as Wine writes it in a header, "\\", "[" and "]" escaped; empty (letting every
  // header through) when the key, or a link to it, is not all printable ASCII, which Wine
  // escapes in other ways.
  std::string escaped_;
  std::vector<std::string> links_to_key_;  // escaped alike
  // The key's last name, when it is plain printable ASCII without "\\", "[" and "]"; empty
  // otherwise.
  std::string last_name_;
};

}  // namespace quillbax::wine

#endif  // QUILLBAX_WINE_PREFIX_KEY_HEADER_FILTER_H_
