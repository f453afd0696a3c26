/*
 * Brings key paths to one form for comparing, and matches single names against folded ones.
 */
#include "wine_prefix/hive_names.h"

#include <algorithm>
#include <cstddef>

namespace quillbax::wine {

std::u16string Normalised(std::u16string_view path, bool fold) {
  std::u16string out(path.size(), u'\0');
  std::size_t n = 0;
  for (const char16_t c : path) {
    if (c == u'\\') {
      // Written only after a name, so at most one separator can trail, dropped after the loop.
      if (n != 0 && out[n - 1] != u'\\') out[n++] = u'\\';
      continue;
    }
    out[n++] = fold ? Folded(c) : c;
  }
  if (n != 0 && out[n - 1] == u'\\') --n;
  out.resize(n);
  return out;
}

bool SameName(std::u16string_view name, std::u16string_view folded) {
  // Sizes go first: std::equal reads as many units of `folded` as `name` has.
  return name.size() == folded.size() &&
         std::equal(name.begin(), name.end(), folded.begin(),
                    [](char16_t a, char16_t b) { return Folded(a) == b; });
}

}  // namespace quillbax::wine
