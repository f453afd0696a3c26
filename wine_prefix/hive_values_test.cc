// The grammar of a hive's lines: each form of a value's data and its malformed forms, the
// escapes of quoted text, and key headers' names.
#include "wine_prefix/hive_values.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "test/bytes.h"
#include "text/utf8.h"

namespace quillbax::wine {
namespace {

using namespace std::string_literals;

// The data of `text`'s first line (after "="), its continuation lines taken from the lines
// after it; and the line that follows what it took.
struct Taken {
  std::optional<StoredValue> value;
  std::optional<std::string> next_line;
};

Taken Take(const std::string& text) {
  std::size_t given = 0;
  const ReadMore read = [&text, &given](std::span<char> buffer) -> std::ptrdiff_t {
    const std::size_t n = std::min(buffer.size(), text.size() - given);
    std::copy_n(text.data() + given, n, buffer.data());
    given += n;
    return static_cast<std::ptrdiff_t>(n);
  };
  Lines lines(read, std::numeric_limits<std::size_t>::max());
  const std::optional<std::string_view> first = lines.Next();
  if (!first) return {};
  Taken taken;
  taken.value = TakeData(Cursor(*first), lines);
  if (const std::optional<std::string_view> next = lines.Next()) taken.next_line = *next;
  return taken;
}

struct DataCase {
  const char* name;
  std::string text;                              // the data, and any lines after it
  std::optional<std::uint32_t> type;             // nothing: it does not parse
  std::vector<std::byte> data = {};              // when it does
  std::optional<std::string> next_line = "end";  // the line after what it took
};

// As Wine's loader reads each form (get_data_type, parse_hex, strtoul), from its source.
TEST(HiveValuesTest, TakesEachFormOfDataAndRefusesItsMalformedForms) {
  const DataCase cases[] = {
      // Quoted strings: REG_SZ, UTF-16LE with the terminator Wine keeps; what follows the
      // closing quote is not read.
      {"string", "\"C:\\\\q.exe\"\nend", 1, Utf16Le(u"C:\\q.exe")},
      {"empty string", "\"\"\nend", 1, Utf16Le(u"")},
      {"string with blanks after it", "\"a\" \t\nend", 1, Utf16Le(u"a")},
      {"string with text after it", "\"a\" b\nend", 1, Utf16Le(u"a")},
      {"string with a carriage return after it", "\"a\"\r\r\nend", 1, Utf16Le(u"a")},
      {"unterminated string", "\"abc\nend", std::nullopt},
      {"no quote", "abc\nend", std::nullopt},
      {"a blank before the quote", " \"a\"\nend", std::nullopt},
      {"nothing", "\nend", std::nullopt},
      // str:, str(2): and str(7):, no other.
      {"str", "str:\"a\"\nend", 1, Utf16Le(u"a")},
      {"str(2)", "str(2):\"%ProgramFiles%\"\nend", 2, Utf16Le(u"%ProgramFiles%")},
      {"str(7) with zeros", "str(7):\"a\\0b\\0\"\nend", 7, Utf16Le(u"a\0b\0"s)},
      {"str(1)", "str(1):\"a\"\nend", std::nullopt},
      {"str(02)", "str(02):\"a\"\nend", std::nullopt},
      {"str(2) without its quote", "str(2):a\nend", std::nullopt},
      // dword: REG_DWORD, little-endian, the number strtoul reads, whatever follows it.
      {"dword", "dword:0000002a\nend", 4, Bytes({0x2a, 0, 0, 0})},
      {"dword of fewer digits", "dword:1F2\nend", 4, Bytes({0xf2, 0x01, 0, 0})},
      {"largest dword", "dword:ffffffff  \nend", 4, Bytes({0xff, 0xff, 0xff, 0xff})},
      {"dword of nine digits, its low 32 bits", "dword:123456789\nend", 4,
       Bytes({0x89, 0x67, 0x45, 0x23})},
      {"dword past 64 bits", "dword:123456789abcdef01\nend", 4, Bytes({0xff, 0xff, 0xff, 0xff})},
      {"dword without digits", "dword:\nend", 4, Bytes({0, 0, 0, 0})},
      {"dword not hex", "dword:zz\nend", 4, Bytes({0, 0, 0, 0})},
      {"dword with text after it", "dword:1 x\nend", 4, Bytes({1, 0, 0, 0})},
      {"dword with blanks, a sign and 0x", "dword: \t-0x1\nend", 4,
       Bytes({0xff, 0xff, 0xff, 0xff})},
      // hex: REG_BINARY; hex(N): any type, N as strtoul reads it.
      {"hex", "hex:43,3a,5C,61\nend", 3, Bytes({0x43, 0x3a, 0x5c, 0x61})},
      {"empty hex", "hex:\nend", 3, {}},
      {"hex with a comma last", "hex:01,02,\nend", 3, Bytes({1, 2})},
      {"hex with blanks around commas", "hex:01 ,\t02 , 03\nend", 3, Bytes({1, 2, 3})},
      {"hex without commas", "hex:01 02\t03\nend", 3, Bytes({1, 2, 3})},
      {"one digit", "hex:1\nend", 3, Bytes({1})},
      {"one digit among pairs", "hex:01,2,03\nend", 3, Bytes({1, 2, 3})},
      {"leading zeros", "hex:0001,00ff\nend", 3, Bytes({1, 0xff})},
      {"0x before a byte", "hex:0x41,0X42\nend", 3, Bytes({0x41, 0x42})},
      {"hex(1)", "hex(1):43,00,3a,00\nend", 1, Bytes({0x43, 0, 0x3a, 0})},
      {"hex(N) of eight digits", "hex(80000007):01\nend", 0x80000007, Bytes({1})},
      {"hex(N) of nine digits, its low 32 bits", "hex(100000001):01\nend", 1, Bytes({1})},
      {"hex(N) with blanks and 0x", "hex( 0x2):01\nend", 2, Bytes({1})},
      {"hex() without a number: REG_NONE", "hex():01\nend", 0, Bytes({1})},
      {"hex(-1)", "hex(-1):01\nend", 0xFFFFFFFF, Bytes({1})},
      {"hex continued", "hex(2):43,00,\\\n  61,00,\\\n  00,00\nend", 2,
       Bytes({0x43, 0, 0x61, 0, 0, 0})},
      {"hex continued after blanks and carriage return", "hex:01,\\ \t\r\n02\nend", 3,
       Bytes({1, 2})},
      {"hex continued with text after the backslash", "hex:01,\\ x\n02\nend", 3, Bytes({1, 2})},
      {"hex continued onto an empty line", "hex:01,\\\n\nend", 3, Bytes({1})},
      // The line after a backslash is taken, whatever it holds: here, a header.
      {"hex continued onto a header", "hex:01,\\\n[Key] 1\nend", std::nullopt},
      {"hex continued past the end", "hex:01,\\", std::nullopt, {}, std::nullopt},
      {"hex continued by a bad line", "hex:01,\\\n0g\nend", std::nullopt},
      {"a blank after the colon", "hex: 01\nend", std::nullopt},
      {"not hex", "hex:0g\nend", std::nullopt},
      {"a byte past 0xff", "hex:0102\nend", std::nullopt},
      {"two commas", "hex:01,,02\nend", std::nullopt},
      {"hex( unclosed", "hex(1:43,00\nend", std::nullopt},
      {"hex(N) not hex", "hex(g):01\nend", std::nullopt},
      {"unknown form", "float:1.5\nend", std::nullopt},
  };
  for (const DataCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Taken taken = Take(c.text);
    ASSERT_EQ(taken.value.has_value(), c.type.has_value());
    if (!c.type) continue;
    EXPECT_EQ(taken.value->type, *c.type);
    EXPECT_EQ(taken.value->data, c.data);
    EXPECT_FALSE(taken.value->too_large);
    EXPECT_EQ(taken.next_line, c.next_line);
  }
}

// Wine's escapes in quoted text: C escapes, \x with up to four hex digits, up to three octal
// digits, any other character as itself; UTF-8 as UTF-16.
TEST(HiveValuesTest, UndoesWineEscapes) {
  struct Case {
    const char* name;
    std::string quoted;                  // quotes and all
    std::optional<std::u16string> text;  // nothing: it does not parse
  };
  const Case cases[] = {
      {"C escapes", R"("\a\b\e\f\n\r\t\v")", u"\a\b\x1B\f\n\r\t\v"},
      {"quote and backslash", R"("\"\\")", u"\"\\"},
      {"other characters as themselves", R"("\]\[\q\8")", u"][q8"},
      {"\\x of one to four digits", R"("\x41\x4\x418\x44bz")", u"A\x4\x418\x44bz"},
      {"\\x takes four digits at most", R"("\x12345")",
       u"\x1234"
       u"5"},
      {"\\x without digits, an x", R"("\xg")", u"xg"},
      {"octal of one to three digits", R"("\101\0\12a\1234")",
       u"A\0\na\x53"
       u"4"s},
      {"octal stops at 8", R"("\18")",
       u"\x1"
       u"8"},
      {"Cyrillic", "\"\xD0\x98\xD0\xB3\xD1\x80\xD1\x8B\"", u"Игры"},
      {"beyond the BMP, a surrogate pair", "\"\xF0\x9F\x8E\xB5\"", u"\U0001F3B5"},
      // What Wine's loader takes for no UTF-8 character it drops, and reads on.
      {"a sequence cut short", "\"C:\xC3(\"", u"C:("},
      {"a sequence cut short by the closing quote", "\"C:\xE2\x82\"", u"C:"},
      {"bytes that start nothing",
       "\"a\x80\xBF\xC0\xC1\xF5\xFF"
       "b\"",
       u"ab"},
      {"overlong UTF-8",
       "\"\xC0\xAF"
       "a\xE0\x80\xAF"
       "b\"",
       u"ab"},
      {"past U+10FFFF",
       "\"\xF4\x90\x80\x80"
       "a\"",
       u"a"},
      {"a surrogate as it stands", "\"\xED\xA0\x80\"", u"\xD800"},
      {"a UTF-8 character after a backslash", "\"\\\xD0\x98\"", u"И"},
      {"the closing quote escaped", R"("C:\")", std::nullopt},
      {"an escape at the end of the line", R"("C:\)", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Taken taken = Take(c.quoted + "\nend");
    ASSERT_EQ(taken.value.has_value(), c.text.has_value());
    if (c.text) {
      EXPECT_EQ(taken.value->data, Utf16Le(*c.text));
    }
  }
}

// Quoted text longer than kMaxValueSize characters is kept cut short there, and hex data
// longer than kMaxValueSize bytes, marked too large, whether its bytes are written as Wine
// writes them or not, and on one line or many; a quote that does not close still does not parse.
TEST(HiveValuesTest, DataLongerThanAValueIsKept) {
  for (const std::size_t characters : {kMaxValueSize, kMaxValueSize + 1}) {
    SCOPED_TRACE(characters);
    const Taken taken = Take("\"" + std::string(characters, 'a') + "\"\nend");
    ASSERT_TRUE(taken.value);
    EXPECT_EQ(taken.value->too_large, characters > kMaxValueSize);
    EXPECT_EQ(taken.value->data.size(), 2 * kMaxValueSize + (characters > kMaxValueSize ? 0 : 2));
    EXPECT_EQ(taken.next_line, "end");
    EXPECT_FALSE(Take("\"" + std::string(characters, 'a') + "\nend").value);
  }

  struct Case {
    const char* name;
    std::string byte;  // each byte as written
    std::size_t per_line;
  };
  const Case cases[] = {
      {"as Wine writes them", "61,", std::numeric_limits<std::size_t>::max()},
      {"with blanks", "61 , ", std::numeric_limits<std::size_t>::max()},
      {"over many lines", "61,", 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::size_t bytes : {kMaxValueSize, kMaxValueSize + 1, kMaxValueSize + 100}) {
      SCOPED_TRACE(bytes);
      std::string text = "hex(1):";
      for (std::size_t i = 1; i <= bytes; ++i) {
        text += c.byte;
        if (i % c.per_line == 0 && i != bytes) text += "\\\n  ";
      }
      const Taken taken = Take(text + "\nend");
      ASSERT_TRUE(taken.value);
      EXPECT_EQ(taken.value->type, 1u);
      EXPECT_EQ(taken.value->data.size(), kMaxValueSize);
      EXPECT_TRUE(std::all_of(taken.value->data.begin(), taken.value->data.end(),
                              [](std::byte b) { return b == std::byte{0x61}; }));
      EXPECT_EQ(taken.value->too_large, bytes > kMaxValueSize);
      EXPECT_EQ(taken.next_line, "end");
    }
  }
}

// `text` `times` over.
std::string Repeated(std::string_view text, std::size_t times) {
  std::string repeated;
  for (std::size_t i = 0; i < times; ++i) repeated += text;
  return repeated;
}

TEST(HiveValuesTest, HeaderNamesWithEscapesUndone) {
  using Status = HeaderName::Status;
  struct Case {
    const char* name;
    std::string after_bracket;  // the header's text after its "["
    Status status;
    std::u16string name_read = u"";
  };
  const std::string longest_name(kMaxKeyNameUnits, 'k');
  const Case cases[] = {
      {"as Wine writes it", R"(Software\\Microsoft] 1797319793)", Status::kName,
       u"Software\\Microsoft"},
      {"no time after it", "Software]", Status::kName, u"Software"},
      {"text after it", "Software] by hand", Status::kName, u"Software"},
      {"escaped brackets", R"(a\]b\[c])", Status::kName, u"a]b[c"},
      {"hex and octal escapes", R"(\x41\102\\C])", Status::kName, u"AB\\C"},
      {"Cyrillic", "\xD0\x98\xD0\xB3\xD1\x80\xD1\x8B]", Status::kName, u"Игры"},
      {"empty", "] 1", Status::kName, u""},
      {"no closing bracket", "Software 1", Status::kNoKey},
      {"bad UTF-8, dropped", "Soft\xC3(]", Status::kName, u"Soft("},
      {"the longest name of a key", longest_name + R"(\\)" + longest_name + "]", Status::kName,
       Utf8ToUtf16(longest_name + "\\" + longest_name).value()},
      {"a name one unit longer", "a\\\\" + longest_name + "k]", Status::kNoKey},
      {"a name one unit longer, unclosed", longest_name + "k", Status::kNoKey},
      {"the longest path that matters here", Repeated("k\\\\", 16383) + "k]", Status::kName,
       Utf8ToUtf16(Repeated("k\\", 16383) + "k").value()},
      {"a path longer", Repeated("k\\\\", 16384) + "]", Status::kTooLong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const HeaderName read = ReadHeaderName(Cursor(c.after_bracket));
    EXPECT_EQ(read.status, c.status);
    EXPECT_EQ(read.name, c.name_read);
  }
}

// The escaped text up to an end, stopped early when asked to: where each stops.
TEST(HiveValuesTest, ScanEscapedStopsWhereItIsTold) {
  Cursor in(R"(ab\"c"=rest)");
  std::u16string units;
  EXPECT_EQ(ScanEscaped(in, '"',
                        [&units](char16_t unit) {
                          units += unit;
                          return true;
                        }),
            Scan::kEnded);
  EXPECT_EQ(units, u"ab\"c");
  EXPECT_EQ(in.rest(), "=rest");

  Cursor stopped("abcdef\"");
  EXPECT_EQ(ScanEscaped(stopped, '"', [](char16_t unit) { return unit != u'c'; }), Scan::kStopped);
  EXPECT_EQ(stopped.rest(), "def\"");

  Cursor unended("abc");
  EXPECT_EQ(ScanEscaped(unended, '"', [](char16_t) { return true; }), Scan::kBad);
}

}  // namespace
}  // namespace quillbax::wine
