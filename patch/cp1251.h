#ifndef QUILLBAX_PATCH_CP1251_H_
#define QUILLBAX_PATCH_CP1251_H_

#include <array>
#include <cstddef>
#include <string_view>

namespace quillbax {

// Windows-1251 text made at compile time from UTF-8 source text, so that the messages read as
// Russian in the source and still ship as the 8-bit bytes the dialogs expect.
template <std::size_t N>
struct Cp1251Text {
  std::array<char, N> bytes{};
  std::size_t size = 0;

  constexpr std::string_view view() const { return {bytes.data(), size}; }
};

namespace cp1251_detail {

// Not constexpr: reaching it while encoding stops the build.
void CharacterHasNoCp1251Form();

consteval char Encode(char32_t c) {
  if (c < 0x80) return static_cast<char>(c);
  if (c >= 0x410 && c <= 0x44F) return static_cast<char>(0xC0 + (c - 0x410));  // А..я
  if (c == 0x401) return static_cast<char>(0xA8);                              // Ё
  if (c == 0x451) return static_cast<char>(0xB8);                              // ё
  CharacterHasNoCp1251Form();
  return '?';
}

}  // namespace cp1251_detail

// `utf8` holds ASCII and Russian letters only; anything else stops the build.
template <std::size_t N>
consteval Cp1251Text<N> ToCp1251(const char8_t (&utf8)[N]) {
  Cp1251Text<N> out;
  std::size_t i = 0;
  while (i + 1 < N) {  // the last element is the literal's terminator
    const auto lead = static_cast<unsigned char>(utf8[i]);
    char32_t c = lead;
    if (lead >= 0xC0 && lead < 0xE0 && i + 2 < N) {
      c = ((lead & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
      i += 2;
    } else if (lead < 0x80) {
      i += 1;
    } else {
      cp1251_detail::CharacterHasNoCp1251Form();
    }
    out.bytes[out.size++] = cp1251_detail::Encode(c);
  }
  return out;
}

template <std::size_t A, std::size_t B>
consteval Cp1251Text<A + B> Concat(const Cp1251Text<A>& a, const Cp1251Text<B>& b) {
  Cp1251Text<A + B> out;
  for (char c : a.view()) out.bytes[out.size++] = c;
  for (char c : b.view()) out.bytes[out.size++] = c;
  return out;
}

}  // namespace quillbax

#endif  // QUILLBAX_PATCH_CP1251_H_
