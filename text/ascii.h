#ifndef QUILLBAX_TEXT_ASCII_H_
#define QUILLBAX_TEXT_ASCII_H_

#include <string_view>

namespace quillbax {

// `c` with A to Z made a to z; every other unit, UTF-8 bytes and UTF-16 units alike, as it is.
template <typename Char>
constexpr Char AsciiLower(Char c) {
  return c >= Char('A') && c <= Char('Z') ? static_cast<Char>(c + (Char('a') - Char('A'))) : c;
}

// Whether `a` and `b` are the same but for the case of ASCII letters.
template <typename Char>
constexpr bool EqualIgnoringAsciiCase(std::basic_string_view<Char> a,
                                      std::basic_string_view<Char> b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

}  // namespace quillbax

#endif  // QUILLBAX_TEXT_ASCII_H_
