// The text conversions the Linux program reads a Wine prefix with.
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

namespace quillbax {
namespace {

// Checks UTF-8 decoding first one character at a time, then through the conversion of whole texts
// to UTF-16. The table sets byte sequences at the limits of each length beside overlong,
// surrogate, out-of-range and broken ones, which must give nothing. The second test shows that one
// refused sequence makes the whole conversion give nothing, not a text with a gap.
TEST(DecodeUtf8Test, TakesTheShortestFormOfEachCharacterOnly) {
  struct Case {
    const char* name;
    std::string_view bytes;
    std::optional<char32_t> code;  // nothing: refused
  };
  const Case cases[] = {
      {"ascii", "/", U'/'},
      {"smallest two-byte", "\xC2\x80", 0x80},
      {"cyrillic", "\xD0\x99", 0x419},
      {"smallest three-byte", "\xE0\xA0\x80", 0x800},
      {"largest below surrogates", "\xED\x9F\xBF", 0xD7FF},
      {"smallest four-byte", "\xF0\x90\x80\x80", 0x10000},
      {"largest code point", "\xF4\x8F\xBF\xBF", 0x10FFFF},
      {"overlong slash in two bytes", "\xC0\xAF", std::nullopt},
      {"overlong 0x7F in two bytes", "\xC1\xBF", std::nullopt},
      {"overlong slash in three bytes", "\xE0\x80\xAF", std::nullopt},
      {"overlong 0x7FF in three bytes", "\xE0\x9F\xBF", std::nullopt},
      {"overlong slash in four bytes", "\xF0\x80\x80\xAF", std::nullopt},
      {"overlong 0xFFFF in four bytes", "\xF0\x8F\xBF\xBF", std::nullopt},
      {"surrogate", "\xED\xA0\x80", std::nullopt},
      {"past the last code point", "\xF4\x90\x80\x80", std::nullopt},
      {"five-byte lead", "\xF8\x88\x80\x80\x80", std::nullopt},
      {"lone continuation byte", "\x80", std::nullopt},
      {"cut short", "\xE0\xA0", std::nullopt},
      {"continuation missing", "\xD0/", std::nullopt},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    std::size_t pos = 0;
    EXPECT_EQ(DecodeUtf8(row.bytes, pos), row.code);
    if (row.code) {
      // The position must end just past the character, at 3 for E0 A0 80. After a refusal it is
      // left unchecked.
      EXPECT_EQ(pos, row.bytes.size());
    }
  }
}

TEST(DecodeUtf8Test, OverlongFormsMakeTheWholeTextInvalid) {
  // Joining the payload bits of C0 AF without a length check would give 0x2F, a slash, and so path
  // separators around the two dots.
  EXPECT_EQ(Utf8ToUtf16("C:\\Games\xC0\xAF..\xC0\xAFquillbax.exe"), std::nullopt);
  EXPECT_EQ(Utf8ToUtf16("\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0"), std::u16string(u"Игра"));
  // 0x1F3B5 less 0x10000 is 0xF3B5, which splits into the units D83C and DFB5.
  EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x8E\xB5"), std::u16string(u"\U0001F3B5")) << "a surrogate pair";
}

}  // namespace
}  // namespace quillbax
