#ifndef QUILLBAX_LAUNCHERS_KEY_VALUES_H_
#define QUILLBAX_LAUNCHERS_KEY_VALUES_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillbax::launchers {

// One entry of a KeyValues text, the format of Steam's settings files (libraryfolders.vdf):
// a key with either a text value or a block of entries.
struct KeyValue {
  std::string key;
  std::string value;               // when it is no block
  bool block = false;              // `children` holds its entries
  std::vector<KeyValue> children;  // in file order

  // The entry `name` of this block, compared without regard to ASCII case as Steam compares
  // keys, or nothing.
  const KeyValue* Find(std::string_view name) const;
};

// More nesting than Steam writes; a deeper text is refused.
inline constexpr int kMaxKeyValuesDepth = 32;

// The entries at the top of `text`, as Steam's text KeyValues reader takes them: keys and
// values quoted ("..." with \\, \", \n and \t escapes) or bare words, blocks in braces, `//`
// comments, and conditions in brackets ([$WIN32]) passed over. Nothing when the text does not
// parse (an unclosed quote or brace, a key without a value) or nests deeper than
// kMaxKeyValuesDepth.
std::optional<std::vector<KeyValue>> ParseKeyValues(std::string_view text);

}  // namespace quillbax::launchers

#endif  // QUILLBAX_LAUNCHERS_KEY_VALUES_H_
