// The lines of a hive as the reader takes them: in whatever pieces the file comes, within the
// bounds on a line and on the file, and the header shortcut's passing over sections.
#include "wine_prefix/hive_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillbax::wine {
namespace {

using namespace std::string_literals;

constexpr std::size_t kWhole = std::numeric_limits<std::size_t>::max();
constexpr std::size_t kLongestLine = 16 << 20;

// A file read from `text` in pieces of at most `piece` bytes, as a pipe or a file being written
// gives them; how many bytes it gave.
class PieceReader {
 public:
  explicit PieceReader(std::string_view text, std::size_t piece = kWhole)
      : read([this, text, piece](std::span<char> buffer) -> std::ptrdiff_t {
          const std::size_t n = std::min({piece, buffer.size(), text.size() - given});
          std::copy_n(text.data() + given, n, buffer.data());
          given += n;
          return static_cast<std::ptrdiff_t>(n);
        }) {}

  std::size_t given = 0;
  const ReadMore read;
};

// Every line Next gives, to the end.
std::vector<std::string> AllLines(Lines& lines) {
  std::vector<std::string> all;
  while (const std::optional<std::string_view> line = lines.Next()) all.emplace_back(*line);
  return all;
}

TEST(HiveLinesTest, GivesEachLineWhateverPiecesTheFileComesIn) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"lines with their line feeds", "[A] 1\n@=\"x\"\n", {"[A] 1", "@=\"x\""}},
      {"a last line without its line feed", "[A] 1\n@=\"x\"", {"[A] 1", "@=\"x\""}},
      {"empty lines", "\n\na\n\n", {"", "", "a", ""}},
      {"nothing", "", {}},
      // A carriage return before the line feed is dropped, one and no more, as Wine's loader
      // drops it; one at the end of a last line, or inside a line, stays.
      {"carriage returns before line feeds", "a\r\nb\r\n", {"a", "b"}},
      {"two carriage returns", "a\r\r\n", {"a\r"}},
      {"a last line's carriage return", "a\r\nb\r", {"a", "b\r"}},
      {"a carriage return inside a line", "a\rb\n", {"a\rb"}},
      // A NUL byte ends a line of up to 27 bytes, its line feed counted, and its carriage
      // return before it stays.
      {"zero bytes", "a\0b\n\0\n"s, {"a", ""}},
      {"a zero byte in the longest line it ends",
       "a\r\0"s + std::string(23, 'b') + "\nc",
       {"a\r", "c"}},
      {"a zero byte in a last line", "a\n\0"s, {"a", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::size_t piece : {kWhole, std::size_t{1}, std::size_t{2}, std::size_t{3}}) {
      SCOPED_TRACE(piece);
      PieceReader file(c.text, piece);
      Lines lines(file.read, kWhole);
      EXPECT_EQ(AllLines(lines), c.lines);
      EXPECT_FALSE(lines.failed());
      EXPECT_EQ(file.given, c.text.size());
    }
  }
}

// Lines much longer than the piece the reader asks for at first come back whole.
// Where Wine's line would end after a NUL byte in a longer line depends on the lines before it.
TEST(HiveLinesTest, ALongerLineWithAZeroByteFailsTheReading) {
  for (const std::size_t piece : {kWhole, std::size_t{1}, std::size_t{5}}) {
    SCOPED_TRACE(piece);
    const std::string text = "a\n\0"s + std::string(26, 'b') + "\nc\n";
    PieceReader file(text, piece);
    Lines lines(file.read, kWhole);
    EXPECT_EQ(lines.Next(), "a");
    EXPECT_EQ(lines.Next(), std::nullopt);
    EXPECT_TRUE(lines.failed());
    EXPECT_FALSE(lines.too_large());
  }
}

TEST(HiveLinesTest, LinesLongerThanAPieceComeBackWhole) {
  std::string text;
  std::vector<std::string> expected;
  for (const std::size_t length : {100, 65535, 65536, 65537, 200000, 3 << 20, 10}) {
    expected.push_back(std::string(length, static_cast<char>('a' + expected.size())));
    text += expected.back() + "\n";
  }
  for (const std::size_t piece : {kWhole, std::size_t{4096}, std::size_t{65536 + 7}}) {
    SCOPED_TRACE(piece);
    PieceReader file(text, piece);
    Lines lines(file.read, kWhole);
    EXPECT_EQ(AllLines(lines), expected);
    EXPECT_FALSE(lines.failed());
  }
}

// A line of 16 MiB is a registry's; one byte more fails the reading, with or without its line
// feed, and so does a line that never ends, which is not read much beyond that.
TEST(HiveLinesTest, ALineLongerThanARegistrysFailsTheReading) {
  const std::string longest(kLongestLine, 'a');
  struct Case {
    const char* name;
    std::string text;
    std::size_t good_lines;  // before the reading fails; all of them if it does not
    bool fails;
  };
  const Case cases[] = {
      {"the longest line", "x\n" + longest + "\ny\n", 3, false},
      {"the longest line, last, without its line feed", "x\n" + longest, 2, false},
      {"one byte longer", "x\n" + longest + "a\ny\n", 1, true},
      {"one byte longer, last, without its line feed", "x\n" + longest + "a", 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::size_t piece : {kWhole, std::size_t{65536}}) {
      SCOPED_TRACE(piece);
      PieceReader file(c.text, piece);
      Lines lines(file.read, kWhole);
      const std::vector<std::string> all = AllLines(lines);
      EXPECT_EQ(all.size(), c.good_lines);
      EXPECT_EQ(lines.failed(), c.fails);
      EXPECT_FALSE(lines.too_large());
      if (!c.fails) {
        EXPECT_EQ(all[1], longest);
      }
    }
  }

  std::size_t given = 0;
  const ReadMore endless = [&given](std::span<char> buffer) -> std::ptrdiff_t {
    std::fill(buffer.begin(), buffer.end(), 'a');
    given += buffer.size();
    return static_cast<std::ptrdiff_t>(buffer.size());
  };
  Lines lines(endless, kWhole);
  EXPECT_EQ(lines.Next(), std::nullopt);
  EXPECT_TRUE(lines.failed());
  EXPECT_LE(given, kLongestLine + (1 << 20));
}

// No more than `most` bytes are read: a file of exactly that many is read to its end, one byte
// more is too large, and a read error fails the reading without being too large. The lines
// before either are given.
TEST(HiveLinesTest, ReadsNoMoreThanItMayAndStopsAtAnError) {
  const std::string text = "WINE REGISTRY Version 2\n[A] 1\n@=\"x\"\n";
  for (const std::size_t piece : {kWhole, std::size_t{1}, std::size_t{5}}) {
    SCOPED_TRACE(piece);
    {
      PieceReader file(text, piece);
      Lines lines(file.read, text.size());
      EXPECT_EQ(AllLines(lines).size(), 3u);
      EXPECT_FALSE(lines.failed());
    }
    {
      PieceReader file(text, piece);
      Lines lines(file.read, text.size() - 1);
      EXPECT_LE(AllLines(lines).size(), 2u);
      EXPECT_TRUE(lines.failed());
      EXPECT_TRUE(lines.too_large());
    }
  }

  int reads = 0;
  const ReadMore failing = [&reads](std::span<char> buffer) -> std::ptrdiff_t {
    if (reads++ > 0) return -1;
    constexpr std::string_view kStart = "a\nb\nc";
    std::copy(kStart.begin(), kStart.end(), buffer.begin());
    return static_cast<std::ptrdiff_t>(kStart.size());
  };
  Lines lines(failing, kWhole);
  EXPECT_EQ(AllLines(lines), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(lines.failed());
  EXPECT_FALSE(lines.too_large());
}

TEST(HiveLinesTest, PutBackGivesTheLastLineAgain) {
  for (const std::size_t piece : {kWhole, std::size_t{1}}) {
    SCOPED_TRACE(piece);
    PieceReader file("a\nbb\r\nc", piece);
    Lines lines(file.read, kWhole);
    EXPECT_EQ(lines.Next(), "a");
    EXPECT_EQ(lines.Next(), "bb");
    lines.PutBack();
    EXPECT_EQ(lines.Next(), "bb");
    EXPECT_EQ(lines.Next(), "c");
    lines.PutBack();
    EXPECT_EQ(lines.Next(), "c");
    EXPECT_EQ(lines.Next(), std::nullopt);
  }
}

// Whether `header`, the text after a "[" and perhaps cut short, may be "[Want]"'s, as the
// shortcut asks: what is not at hand yet is not held against it.
bool MayBeWanted(std::string_view header) {
  constexpr std::string_view kWant = "Want]";
  const std::size_t n = std::min(header.size(), kWant.size());
  return header.substr(0, n) == kWant.substr(0, n);
}

// The headers the shortcut gives on the way to "[Want]", each section it gives read line by
// line to the next header, as the lookup reads one; and what it was asked of.
struct Given {
  std::vector<std::string> headers;
  std::vector<std::string> asked;  // each up to its line feed
  bool failed = false;
};

Given GivenHeaders(std::string_view text, std::size_t piece, std::size_t held) {
  PieceReader file(text, piece);
  Lines lines(file.read, kWhole);
  Given given;
  const auto wanted = [&given](std::string_view header) {
    given.asked.emplace_back(header.substr(0, header.find('\n')));
    return MayBeWanted(header);
  };
  // A line's text after its leading blanks.
  const auto unindented = [](std::string_view line) {
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    return line;
  };
  while (const std::optional<std::string_view> header = lines.NextWantedSection(wanted, held)) {
    given.headers.emplace_back(*header);
    if (unindented(*header).starts_with("[Want]")) {
      EXPECT_EQ(lines.Next(), "@=\"x\"");
      break;
    }
    while (const std::optional<std::string_view> line = lines.Next()) {
      if (unindented(*line).starts_with("[")) {
        lines.PutBack();
        break;
      }
    }
  }
  given.failed = lines.failed();
  return given;
}

// The header shortcut, on sections before [Want]: the headers it gives, the whole file read at
// once; in pieces, where a header may come cut short, it may give more, but every one of those.
TEST(HiveLinesTest, TheShortcutPassesOverSectionsThatCannotMatter) {
  struct Case {
    const char* name;
    std::string before;                // the lines before [Want]
    std::vector<std::string> headers;  // given, the last [Want]
  };
  const Case cases[] = {
      {"plain sections", "[A] 1\n#time=1\n@=\"a\"\n\n[B] 1\n\"v\"=dword:1\n\n", {"[Want] 1"}},
      {"no section before", "", {"[Want] 1"}},
      {"lines before any header", "WINE REGISTRY Version 2\n#link\n\n", {"[Want] 1"}},
      {"a \"[\" inside a line", "[A] 1\n@=\"[Want] 2\"\n\n", {"[Want] 1"}},
      // Blanks before a "[" or a "#", as Wine's loader skips them.
      {"a header after blanks", "[A] 1\n\n \t\v\f\r[Want] 0\n@=\"x\"\n\n", {" \t\v\f\r[Want] 0"}},
      {"a link mark after blanks", "[A] 1\n\n[B] 1\n \t#link\n\n", {"[B] 1", "[Want] 1"}},
      // A link may lead toward the key sought: its section is read line by line.
      {"a section marked a link", "[A] 1\n#time=1\n#link\n\n[B] 1\n\n", {"[A] 1", "[Want] 1"}},
      {"a link mark with blanks and a carriage return",
       "[A] 1\n\n[B] 1\n#link \t\r\n\n",
       {"[B] 1", "[Want] 1"}},
      // Any line that starts "#link" marks a link, and an "#arch" line may end the loading.
      {"a link mark and more", "[A] 1\n#time=1\n#linked by hand\n\n", {"[A] 1", "[Want] 1"}},
      {"an architecture line", "[A] 1\n#arch=win32\n\n", {"[A] 1", "[Want] 1"}},
      {"lines that start as a link mark", "[A] 1\n#lin\n# link\n#time=1\n\n", {"[Want] 1"}},
      // A "[" after a backslash may go on with hex bytes: the section is read line by line.
      {"a header after a continued line",
       "[A] 1\n\"v\"=hex:00,\\\n[B] 1\n\n",
       {"[A] 1", "[Want] 1"}},
      {"a header after a continued line, blanks and carriage return after its backslash",
       "[A] 1\n\"v\"=hex:00,\\ \t\r\n[B] 1\n\n",
       {"[A] 1", "[Want] 1"}},
      {"a header after text after a continuing backslash",
       "[A] 1\n\"v\"=hex:00,\\ by hand\n[B] 1\n\n",
       {"[A] 1", "[Want] 1"}},
      // Any line but an empty one before a header: the section is read line by line.
      {"a header after a line that is not continued",
       "[A] 1\n\"v\"=\"\\\\x\"\n[B] 1\n\n",
       {"[A] 1", "[Want] 1"}},
      {"a header after a header", "[A] 1\n[B] 1\n\n", {"[A] 1", "[Want] 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = c.before + "[Want] 1\n@=\"x\"\n";
    for (const std::size_t piece : {kWhole, std::size_t{1}, std::size_t{3}, std::size_t{7}}) {
      SCOPED_TRACE(piece);
      const Given given = GivenHeaders(text, piece, 1 << 20);
      if (piece == kWhole) {
        EXPECT_EQ(given.headers, c.headers);
      } else {
        for (const std::string& header : c.headers) {
          EXPECT_NE(std::find(given.headers.begin(), given.headers.end(), header),
                    given.headers.end())
              << header;
        }
        ASSERT_FALSE(given.headers.empty());
        EXPECT_EQ(given.headers.back(), c.headers.back());
      }
      // Only what starts a line, but for blanks, is a header.
      for (const std::string& header : given.asked) {
        const std::size_t at = ("\n" + text).find("[" + header);
        ASSERT_NE(at, std::string::npos) << header;
        const std::size_t line = ("\n" + text).rfind('\n', at);
        EXPECT_TRUE(OnlyBlanks(("\n" + text).substr(line + 1, at - line - 1))) << header;
      }
      EXPECT_FALSE(given.failed);
    }
  }
}

// A section longer than the shortcut holds is given, to be read line by line; `wanted` sees
// the text after "[", which may run on past its line; a file without a wanted header ends.
TEST(HiveLinesTest, TheShortcutHoldsNoMoreOfASectionThanItMay) {
  const std::string text = "[A] 1\n\"v\"=\"" + std::string(100, 'a') + "\"\n\n[Want] 1\n@=\"x\"\n";
  // Pieces that hold the first header whole.
  for (const std::size_t piece : {std::size_t{8}, std::size_t{64}}) {
    SCOPED_TRACE(piece);
    EXPECT_EQ(GivenHeaders(text, piece, 16).headers,
              (std::vector<std::string>{"[A] 1", "[Want] 1"}));
    EXPECT_EQ(GivenHeaders(text, piece, 1 << 20).headers, std::vector<std::string>{"[Want] 1"});
  }

  PieceReader whole(text);
  Lines lines(whole.read, kWhole);
  std::string seen;
  const auto wanted = [&seen](std::string_view header) {
    if (header.starts_with("Want")) seen = header;
    return false;
  };
  EXPECT_EQ(lines.NextWantedSection(wanted, 1 << 20), std::nullopt);
  EXPECT_EQ(seen, "Want] 1\n@=\"x\"\n");
  EXPECT_FALSE(lines.failed());
  EXPECT_EQ(whole.given, text.size());
}

// The shortcut reads within the same bounds as Next: a file longer than `most` is too large,
// whatever it passes over, and is not read to its end.
TEST(HiveLinesTest, TheShortcutReadsNoMoreThanItMay) {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "[Key" + std::to_string(i) + "] 1\n\"v\"=dword:1\n\n";
  for (const std::size_t piece : {kWhole, std::size_t{100}}) {
    SCOPED_TRACE(piece);
    PieceReader file(text, piece);
    Lines lines(file.read, text.size() / 2);
    EXPECT_EQ(lines.NextWantedSection([](std::string_view) { return false; }, 1 << 20),
              std::nullopt);
    EXPECT_TRUE(lines.failed());
    EXPECT_TRUE(lines.too_large());
    EXPECT_LT(file.given, text.size());
  }
}

}  // namespace
}  // namespace quillbax::wine
