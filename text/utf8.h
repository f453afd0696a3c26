#ifndef QUILLBAX_TEXT_UTF8_H_
#define QUILLBAX_TEXT_UTF8_H_

#include <optional>
#include <string>
#include <string_view>

namespace quillbax {

// Valid UTF-16 as UTF-8; nothing for unpaired surrogates or zero characters, which no file name
// can hold.
std::optional<std::string> Utf16ToUtf8(std::u16string_view text);

// The code point of the UTF-8 character at `pos` in `text`, moving `pos` past it; nothing, with
// `pos` somewhere inside the character, when it is not valid UTF-8.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& pos);

// Windows-1251 text as UTF-8. The one byte that code page leaves unassigned (0x98) becomes
// U+FFFD. Built in rather than asked of iconv: loading iconv's converter costs more than the
// rest of the Linux program's start.
std::string Cp1251ToUtf8(std::string_view text);

// The character sets text may have to reach a terminal in: UTF-8; the 8-bit sets of Russian
// and Ukrainian locales (KOI8-R, KOI8-U, Windows-1251, ISO-8859-5); ISO-8859-1 (Latin-1), the
// set of many locales named without one ("de_DE", "en_US"), which has no Cyrillic; and any
// other (ASCII, the rest of ISO-8859-*), of which only ASCII is used.
enum class Charset { kUtf8, kKoi8R, kCp1251, kOther, kKoi8U, kIso8859_5, kLatin1 };

// Whether Russian can be written in `charset`.
bool HasCyrillic(Charset charset);

// UTF-8 text in `charset`. UTF-8 stays as it stands; in the 8-bit sets each character that has
// a form there takes it, the typographic ones that lack it a plain stand-in (« and » as ", —
// and – as -, … as ..., a no-break space as a space), and any other, or a byte that is no UTF-8,
// becomes '?'. In kOther only ASCII passes, the rest as '?'.
std::string FromUtf8(std::string_view utf8, Charset charset);

// Hands `emit` the UTF-16 units of the code point `code`: one, or a surrogate pair. False as
// soon as `emit` returns false.
template <typename Emit>
bool EmitUtf16(char32_t code, Emit emit) {
  if (code < 0x10000) return emit(static_cast<char16_t>(code));
  return emit(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10))) &&
         emit(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
}

// Valid UTF-8 text as UTF-16; nothing otherwise.
std::optional<std::u16string> Utf8ToUtf16(std::string_view text);

}  // namespace quillbax

#endif  // QUILLBAX_TEXT_UTF8_H_
