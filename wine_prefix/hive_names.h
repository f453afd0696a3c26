// Key and value names in a Wine registry file, compared as Wine's server compares them.
// Internal to the hive reader (wine_registry).
#ifndef QUILLBAX_WINE_PREFIX_HIVE_NAMES_H_
#define QUILLBAX_WINE_PREFIX_HIVE_NAMES_H_

#include <string>
#include <string_view>

#include "text/ascii.h"
#include "wine_prefix/wine_case.h"

namespace quillbax::wine {

// Key and value names as Wine's server compares them: unit by unit, folded by the case table
// of Wine's ntdll (the server's own key comparison takes exactly the same units for equal).
inline char16_t Folded(char16_t c) { return c < 0x80 ? AsciiLower(c) : WineLower(c); }

// A key path in the form it is compared in: folded, and its names joined by single
// backslashes, as Wine splits a path (leading, trailing and repeated backslashes name nothing).
std::u16string Normalised(std::u16string_view path, bool fold);

// Whether `name` is `folded` (already folded) without regard to case, Wine's way.
bool SameName(std::u16string_view name, std::u16string_view folded);

// Whether `path` is `key` or a key below it (both folded).
inline bool Within(std::u16string_view path, std::u16string_view key) {
  return path.starts_with(key) && (path.size() == key.size() || path[key.size()] == u'\\');
}

}  // namespace quillbax::wine

#endif  // QUILLBAX_WINE_PREFIX_HIVE_NAMES_H_
