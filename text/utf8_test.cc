// The text conversions the Linux program reads a Wine prefix with.
#include "text/utf8.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>
#include <string>
#include <string_view>

#include "test/iconv_cp1251.h"

namespace quillbax {
namespace {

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
      EXPECT_EQ(pos, row.bytes.size());
    }
  }
}

TEST(DecodeUtf8Test, OverlongFormsMakeTheWholeTextInvalid) {
  EXPECT_EQ(Utf8ToUtf16("C:\\Games\xC0\xAF..\xC0\xAFquillbax.exe"), std::nullopt);
  EXPECT_EQ(Utf8ToUtf16("\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0"), std::u16string(u"Игра"));
  EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x8E\xB5"), std::u16string(u"\U0001F3B5")) << "a surrogate pair";
}

// `utf8` in `charset` as the C library's iconv writes it; nothing where it cannot.
std::optional<std::string> Iconv(const char* charset, const std::string& utf8,
                                 const char* from = "UTF-8") {
  const iconv_t converter = iconv_open(charset, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string in = utf8, out(utf8.size() * 2 + 4, '\0');
  char* in_at = in.data();
  char* out_at = out.data();
  std::size_t in_left = in.size(), out_left = out.size();
  const std::size_t done = iconv(converter, &in_at, &in_left, &out_at, &out_left);
  iconv_close(converter);
  if (done == static_cast<std::size_t>(-1)) return std::nullopt;
  out.resize(out.size() - out_left);
  return out;
}

TEST(FromUtf8Test, RussianTextAsIconvWritesItInEachRussianCharacterSet) {
  const std::string russian =
      "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ абвгдеёжзийклмнопрстуфхцчшщъыьэюя: "
      "файл занят, закройте игру (C:\\Games\\quillbax.exe) 100%";
  for (const auto& [charset, name] :
       {std::pair{Charset::kKoi8R, "KOI8-R"}, std::pair{Charset::kKoi8U, "KOI8-U"},
        std::pair{Charset::kCp1251, "CP1251"}, std::pair{Charset::kIso8859_5, "ISO-8859-5"}}) {
    SCOPED_TRACE(name);
    const std::optional<std::string> expected = Iconv(name, russian);
    ASSERT_TRUE(expected);
    EXPECT_EQ(FromUtf8(russian, charset), *expected);
  }
  EXPECT_EQ(FromUtf8(russian, Charset::kUtf8), russian);
}

// Each byte of each 8-bit set's upper half that iconv reads as a character (not a C1 control)
// is the one that character is written as.
TEST(FromUtf8Test, WritesEachCharacterOfEachSetAsTheByteIconvReadsAsIt) {
  for (const auto& [charset, name] :
       {std::pair{Charset::kKoi8R, "KOI8-R"}, std::pair{Charset::kKoi8U, "KOI8-U"},
        std::pair{Charset::kCp1251, "CP1251"}, std::pair{Charset::kIso8859_5, "ISO-8859-5"},
        std::pair{Charset::kLatin1, "ISO-8859-1"}}) {
    SCOPED_TRACE(name);
    int characters = 0;
    for (int b = 0x80; b < 0x100; ++b) {
      const std::string byte(1, static_cast<char>(b));
      const std::optional<std::string> utf8 = Iconv("UTF-8", byte, name);
      if (!utf8 || (utf8->starts_with("\xc2") && static_cast<unsigned char>((*utf8)[1]) < 0xA0)) {
        continue;  // unassigned, or a C1 control
      }
      ++characters;
      EXPECT_EQ(FromUtf8(*utf8, charset), byte) << "byte " << b;
    }
    EXPECT_GE(characters, 96);
  }
}

// Where the set has no Cyrillic, Russian is not written at all; Latin-1's own letters are.
TEST(FromUtf8Test, WritesNoCyrillicInASetWithout) {
  EXPECT_TRUE(HasCyrillic(Charset::kIso8859_5));
  EXPECT_TRUE(HasCyrillic(Charset::kKoi8U));
  EXPECT_FALSE(HasCyrillic(Charset::kLatin1));
  EXPECT_FALSE(HasCyrillic(Charset::kOther));
  EXPECT_EQ(FromUtf8("Café «Шоу»", Charset::kLatin1), "Caf\xe9 \xab???\xbb");
  EXPECT_EQ(FromUtf8("Café «Шоу»", Charset::kOther), "Caf? \"???\"");
  EXPECT_EQ(FromUtf8("\xc2\x9b", Charset::kLatin1), "?");  // a C1 control stays out
}

TEST(FromUtf8Test, WhatASetLacksHasAPlainStandIn) {
  const struct {
    std::string_view utf8;
    Charset charset;
    std::string_view expected;
  } cases[] = {
      {"«Да» — …", Charset::kKoi8R, "\"\xe4\xc1\" - ..."},
      {"«Да» — …", Charset::kCp1251, "\xab\xc4\xe0\xbb \x97 \x85"},  // Windows-1251 has them
      {"日本", Charset::kKoi8R, "??"},
      {"ab\xff", Charset::kCp1251, "ab?"},  // no UTF-8
      {"Да", Charset::kOther, "??"},
      {"№ «Да» Ґ", Charset::kIso8859_5, "\xf0 \"\xb4\xd0\" ?"},
      {"Ґ і", Charset::kKoi8U, "\xbd \xa6"},
      {"Ґ і", Charset::kKoi8R, "? ?"},
      // A no-break space where the set has one, else a plain one.
      {"1\u00a0484", Charset::kKoi8R,
       "1\x9a"
       "484"},
      {"1\u00a0484", Charset::kIso8859_5,
       "1\xa0"
       "484"},
      {"1\u00a0484", Charset::kOther, "1 484"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.utf8));
    EXPECT_EQ(FromUtf8(c.utf8, c.charset), c.expected);
  }
}

// Every byte of the code page, against iconv's table.
TEST(Cp1251ToUtf8Test, AgreesWithIconvOnEveryByte) {
  for (int b = 1; b < 256; ++b) {
    if (b == 0x98) continue;  // unassigned: iconv refuses it
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(Cp1251ToUtf8(byte), IconvCp1251ToUtf8(byte)) << "byte " << b;
  }
  EXPECT_EQ(Cp1251ToUtf8("\x98"), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace quillbax
