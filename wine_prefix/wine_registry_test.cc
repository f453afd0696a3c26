// The game's registration read from a Wine prefix's system.reg. The value lines below were
// written by Wine 8.0 itself, with `wine64 reg add KEY /ve [/t TYPE] /d DATA /f` (and, for the
// hex(1) forms, `wine64 regedit /S` on a UTF-16 .reg file), then read back from system.reg.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "patch/game_location.h"
#include "patch/run.h"
#include "platform/handles-posix.h"
#include "test/case_name.h"
#include "test/registry_answer.h"
#include "test/system_file.h"
#include "test/wine_hive.h"
#include "text/utf8.h"
#include "wine_prefix/prefix_file.h"
#include "wine_prefix/prefix_registry.h"
#include "wine_prefix/wine_registry.h"

namespace quillbax {
namespace {

using quillbax::PrintTo;

using namespace std::string_literals;

class WinePrefixTest : public testing::Test {
 protected:
  // The outcome of locating the game in a prefix whose system.reg is `hive`.
  std::optional<Outcome> Locate(const std::string& hive, GamePath& path) {
    std::ofstream(dir_.path() / "system.reg", std::ios::binary) << hive;
    WinePrefixRegistry registry(dir_.path().string());
    return LocateGame(registry, path);
  }

  ScopedTempDir dir_;
};

// The game's key as Wine writes it, with `lines`.
std::string GameKey(const std::string& lines) {
  return Key(kAppPaths + R"(\\quillbax.exe)", lines);
}

struct ValueCase {
  const char* name;
  std::string lines;  // of the game's key, after its #time line
  std::optional<Outcome> failure;
  std::u16string path;
};

const ValueCase kValues[] = {
    {"String",
     R"(@="C:\\Games\\Quillbax\\quillbax.exe")"
     "\n",
     {},
     u"C:\\Games\\Quillbax\\quillbax.exe"},
    {"ExpandStringKeptRaw",
     R"(@=str(2):"%ProgramFiles%\\Quillbax\\quillbax.exe")"
     "\n",
     {},
     u"%ProgramFiles%\\Quillbax\\quillbax.exe"},
    {"QuotesKept",
     R"(@="\"C:\\Program Files\\Q\\quillbax.exe\"")"
     "\n",
     {},
     u"\"C:\\Program Files\\Q\\quillbax.exe\""},
    {"HexEscapedCyrillic",
     R"(@="D:\\\x418\x433\x440\x44b\\\x41a\x432\x438\x43b\x43b \x428\x43e\x443\\quillbax.exe")"
     "\n",
     {},
     u"D:\\Игры\\Квилл Шоу\\quillbax.exe"},
    {"CEscapes",
     R"(@="C:\\tab\tq\"uote]br[ack.exe")"
     "\n",
     {},
     u"C:\\tab\tq\"uote]br[ack.exe"},
    {"EmbeddedZero",
     R"(@="C:\\a\0b.exe")"
     "\n",
     {},
     u"C:\\a"},
    {"OddSizeHexString",
     "@=hex(1):43,00,3a,00,5c,00,61,00,2e,00,65,00,78,00,65,00,00,00,00\n",
     {},
     u"C:\\a.exe"},
    // Wine saves a string without its terminator as hex(1).
    {"UnterminatedHexString", "@=hex(1):43,00,3a,00,5c,00,61,00\n", {}, u"C:\\a"},
    {"HexExpandStringOverTwoLines", "@=hex(2):43,00,3a,00,5c,00,\\\n  61,00,00,00\n", {}, u"C:\\a"},
    {"EmptyString", "@=\"\"\n", {}, u""},
    {"NoDefaultValue", "\"Path\"=\"C:\\\\x\"\n", {}, u""},
    {"NamedValuesAroundTheDefault",
     "\"Path\"=hex:01,\\\n  02\n@=\"C:\\\\q.exe\"\n\"Other\"=dword:00000001\n",
     {},
     u"C:\\q.exe"},
    {"Dword", "@=dword:0000002a\n", Outcome::kNoGamePath, u""},
    {"Binary", "@=hex:43,3a,5c,61,2e,65,78,65\n", Outcome::kNoGamePath, u""},
    {"MultiString",
     R"(@=str(7):"C:\\a.exe\0C:\\b.exe\0")"
     "\n",
     Outcome::kNoGamePath, u""},
    {"CarriageReturns", "@=\"C:\\\\q.exe\"\r\n", {}, u"C:\\q.exe"},
    // Forms Wine writes otherwise, read as its loader reads them.
    {"TwoCarriageReturns", "@=\"C:\\\\q.exe\"\r\r\n", {}, u"C:\\q.exe"},
    {"TextAfterTheString", "@=\"C:\\\\q.exe\" junk\n", {}, u"C:\\q.exe"},
    {"BlanksAround", "  @ \t= \"C:\\\\q.exe\"\n", {}, u"C:\\q.exe"},
    {"HexEscapeWithoutDigits", "@=\"C:\\x\"\n", {}, u"C:x"},
    {"UnknownEscape", "@=\"C:\\q\\.exe\"\n", {}, u"C:q.exe"},
    {"BadUtf8Dropped", "@=\"C:\\\\\xC3(\"\n", {}, u"C:\\("},
    {"StrType", "@=str:\"C:\\\\q.exe\"\n", {}, u"C:\\q.exe"},
    {"HexWithoutCommas", "@=hex(1):43 00 3a 00 5c 00 61 00\n", {}, u"C:\\a"},
    {"StrayLinesPassedOver",
     "C:\\q.exe\n\"v\"=float:1\n\"v\n\n  \t\n@=\"C:\\\\q.exe\"\n",
     {},
     u"C:\\q.exe"},
    {"ValuesOfBadUtf8PassedOver", "\"v\"=\"\xFF\"\n@=\"C:\\\\q.exe\"\n", {}, u"C:\\q.exe"},
    {"ShortLineWithANulPassedOver", "\"v\"=\"a\0b\"\n@=\"C:\\\\q.exe\"\n"s, {}, u"C:\\q.exe"},
    // A default value that Wine cannot parse is REG_NONE, empty: an empty path, as any empty
    // value is.
    {"UnterminatedString", "@=\"C:\\\\q.exe\n", {}, u""},
    {"EscapeAtEndOfLine", "@=\"C:\\\n", {}, u""},
    {"BadHexByte", "@=hex(1):43,0g\n", {}, u""},
    // The next section's header taken for hex bytes, its values land in the key.
    {"HexContinuedOntoAHeader", "@=hex(1):43,00,\\", {}, u"C:\\other.exe"},
    {"UnknownForm", "@=float:1.5\n", {}, u""},
    {"StrTypeOne", "@=str(1):\"C:\\\\q.exe\"\n", {}, u""},
    {"UnclosedType", "@=hex(1:43,00\n", {}, u""},
    {"BadAfterGood", "@=\"C:\\\\q.exe\"\n@=garbage\n", {}, u""},
    {"GoodAfterBad", "@=garbage\n@=\"C:\\\\q.exe\"\n", {}, u"C:\\q.exe"},
    {"DwordNotHex", "@=dword:zz\n", Outcome::kNoGamePath, u""},
};

class WineValueTest : public WinePrefixTest, public testing::WithParamInterface<ValueCase> {};

TEST_P(WineValueTest, GivesTheStoredTextOrNoPath) {
  const ValueCase& c = GetParam();
  GamePath path;
  EXPECT_EQ(Locate(Hive(c.lines), path), c.failure);
  if (!c.failure) {
    EXPECT_EQ(path.view(), c.path);
  }
}

INSTANTIATE_TEST_SUITE_P(Registrations, WineValueTest, testing::ValuesIn(kValues), CaseName());

TEST_F(WinePrefixTest, KeyNameMatchesWithoutRegardToCase) {
  GamePath path;
  EXPECT_EQ(Locate(Hive("@=\"C:\\\\q.exe\"\n",
                        R"(SOFTWARE\\microsoft\\Windows\\CurrentVersion\\APP PATHS\\QuillBax.EXE)"),
                   path),
            std::nullopt);
  EXPECT_EQ(path.view(), u"C:\\q.exe");
}

// Keys whose names run alike a long way, before and after the game's, are told apart from it.
TEST_F(WinePrefixTest, NeighboursWithLongSharedNamesAreNotTheGame) {
  const std::string app_paths = R"([Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\)";
  // (A key below the game's would make Wine create the game's key: see kRepeatedKeys.)
  const std::string neighbours[] = {"quillbax.ex] 1",  "quillbax.exe.old] 1", "quillbax] 1",
                                    "QUILLBAX.EXF] 1", "quillbax.ex\\e] 1",   "xquillbax.exe] 1"};
  std::string before, after;
  for (const std::string& name : neighbours) {
    before += app_paths + name + "\n@=\"C:\\\\before.exe\"\n\n";
    after += app_paths + name + "\n@=\"C:\\\\after.exe\"\n\n";
  }
  std::string hive = Hive("@=\"C:\\\\q.exe\"\n");
  const std::size_t game = hive.find(app_paths + "quillbax.exe]");
  ASSERT_NE(game, std::string::npos);
  hive.insert(hive.find("\n\n", game) + 2, after);
  hive.insert(game, before);
  GamePath path;
  EXPECT_EQ(Locate(hive, path), std::nullopt);
  EXPECT_EQ(path.view(), u"C:\\q.exe");

  // With the game's own key gone, none of them stands in for it.
  const std::size_t own = hive.find(app_paths + "quillbax.exe]");
  hive.erase(own, hive.find("\n\n", own) + 2 - own);
  EXPECT_EQ(Locate(hive, path), Outcome::kNotRegistered);
}

// Wine looks a key up through registry links on its way; so does the Linux program.
TEST_F(WinePrefixTest, RegistryLinksOnTheWayAreFollowed) {
  struct Case {
    const char* name;
    std::string hive;
    std::optional<Outcome> failure;
  };
  const std::string game = "@=\"C:\\\\q.exe\"\n";
  const Case cases[] = {
      {"App Paths links elsewhere",
       kHeader + Key("Software", "") + Key(R"(Software\\Moved)", "") +
           Key(R"(Software\\Moved\\App Paths\\quillbax.exe)", game) +
           LinkKey(kAppPaths, u"\\Registry\\Machine\\Software\\Moved\\App Paths"),
       {}},
      {"the key itself links elsewhere",
       kHeader + Key(R"(Software\\Moved\\Game)", game) +
           LinkKey(kAppPaths + R"(\\quillbax.exe)", u"\\REGISTRY\\MACHINE\\Software\\Moved\\Game"),
       {}},
      // Wine finds a link's target by the value's name without regard to case, the key's own
      // and its ancestors' alike (test/wine_hives has the key's own).
      {"an ancestor's target named in other case",
       kHeader + Key(R"(Software\\Moved\\App Paths\\quillbax.exe)", game) +
           LinkKey(kAppPaths, u"\\Registry\\Machine\\Software\\Moved\\App Paths",
                   "SYMBOLICLINKvalue"),
       {}},
      {"a link to a link",
       kHeader + Key(R"(Software\\Last\\quillbax.exe)", game) +
           LinkKey(R"(Software\\Middle)", u"\\Registry\\Machine\\Software\\Last") +
           LinkKey(kAppPaths, u"\\Registry\\Machine\\Software\\Middle"),
       {}},
      // Each of these holds the game's key where a lookup that mishandled the links would
      // find it: written at a path before a link was made over it (which Wine then no longer
      // reaches, as test/wine_hives' link-made-after-the-section shows), or where a link out of
      // the machine's registry would land if taken for a machine path.
      {"a link whose target lacks the key",
       kHeader + Key(kAppPaths + R"(\\quillbax.exe)", game) + Key(R"(Software\\Moved)", "") +
           LinkKey(kAppPaths, u"\\Registry\\Machine\\Software\\Moved"),
       Outcome::kNotRegistered},
      {"a link to the user's registry",
       kHeader + Key(kAppPaths + R"(\\quillbax.exe)", game) +
           Key(R"(S-1-5-21\\App Paths\\quillbax.exe)", game) +
           Key(R"(User\\S-1-5-21\\App Paths\\quillbax.exe)", game) +
           LinkKey(kAppPaths, u"\\Registry\\User\\S-1-5-21\\App Paths"),
       Outcome::kNotRegistered},
      {"links that go round in a circle",
       kHeader + Key(kAppPaths + R"(\\quillbax.exe)", game) +
           Key(R"(Software\\A\\quillbax.exe)", game) + Key(R"(Software\\B\\quillbax.exe)", game) +
           LinkKey(R"(Software\\A)", u"\\Registry\\Machine\\Software\\B") +
           LinkKey(R"(Software\\B)", u"\\Registry\\Machine\\Software\\A") +
           LinkKey(kAppPaths, u"\\Registry\\Machine\\Software\\A"),
       Outcome::kNotRegistered},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GamePath path;
    EXPECT_EQ(Locate(c.hive, path), c.failure);
    if (!c.failure) {
      EXPECT_EQ(path.view(), u"C:\\q.exe");
    }
  }
}

// The hives of test/wine_hives hold the game's key more than once, or reach it through links,
// each appended to a machine hive; answers.tsv says what Wine 8.0 read after loading each (the
// test wine_judged asks the installed Wine again). The hive they are appended to here has the
// keys they rely on as Wine writes them: the 32-bit view's App Paths, a link to the 64-bit one.
std::string WineBaseHive() {
  return kHeader + "#arch=win64\n\n" + Key("Software", "") + Key(R"(Software\\Microsoft)", "") +
         Key(R"(Software\\Microsoft\\Windows\\CurrentVersion)",
             "\"ProgramFilesDir\"=\"C:\\\\Program Files\"\n") +
         Key(kAppPaths, "") +
         Key(kAppPaths + R"(\\iexplore.exe)",
             R"(@="C:\\Program Files (x86)\\Internet Explorer\\iexplore.exe")"
             "\n") +
         R"([Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\App Paths] 1797359066)"
         "\n#time=1dd8cc18468933e\n#link\n"
         R"("SymbolicLinkValue"=hex(6):5c,00,52,00,65,00,67,00,69,00,73,00,74,00,72,00,79,\)"
         "\n"
         R"(  00,5c,00,4d,00,61,00,63,00,68,00,69,00,6e,00,65,00,5c,00,53,00,6f,00,66,00,\)"
         "\n"
         R"(  74,00,77,00,61,00,72,00,65,00,5c,00,4d,00,69,00,63,00,72,00,6f,00,73,00,6f,\)"
         "\n"
         R"(  00,66,00,74,00,5c,00,57,00,69,00,6e,00,64,00,6f,00,77,00,73,00,5c,00,43,00,\)"
         "\n"
         R"(  75,00,72,00,72,00,65,00,6e,00,74,00,56,00,65,00,72,00,73,00,69,00,6f,00,6e,\)"
         "\n"
         R"(  00,5c,00,41,00,70,00,70,00,20,00,50,00,61,00,74,00,68,00,73,00)"
         "\n\n" +
         Key(R"(Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run)", "");
}

TEST_F(WinePrefixTest, RepeatedKeysReadAsWineReadsThem) {
  const std::filesystem::path dir = QUILLBAX_WINE_HIVES_DIR;
  std::ifstream answers(dir / "answers.tsv");
  int cases = 0;
  for (std::string line; std::getline(answers, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    const std::string name = line.substr(0, tab);
    SCOPED_TRACE(name);
    std::ifstream file(dir / (name + ".reg"), std::ios::binary);
    ASSERT_TRUE(file) << name;
    const std::string hive = WineBaseHive() + std::string(std::istreambuf_iterator<char>(file), {});
    std::ofstream(dir_.path() / "system.reg", std::ios::binary) << hive;
    WinePrefixRegistry registry(dir_.path().string());
    // Wine's answer, or the program's own where it reads the hive otherwise on purpose.
    const std::string recorded = line.substr(tab + 1);
    const std::size_t ours = recorded.find('\t');
    EXPECT_EQ(RegistryAnswer(registry),
              ours == std::string::npos ? recorded : recorded.substr(ours + 1));
    ++cases;
  }
  EXPECT_GE(cases, 20);
}

// A section headed by a link's name fills the link's target; with more links to the key than
// headers are checked against one by one, every header is looked at, and each still counts.
TEST_F(WinePrefixTest, SectionsOfManyLinksToTheKey) {
  for (const int links : {1, 31, 32, 33, 100}) {
    SCOPED_TRACE(links);
    std::string hive = WineBaseHive() + Key(kAppPaths + R"(\\quillbax.exe)", "@=\"C:\\\\0.exe\"\n");
    for (int i = 1; i <= links; ++i) {
      hive += LinkKey(R"(Software\\ToKey)" + std::to_string(i),
                      u"\\Registry\\Machine\\" + std::u16string(kRegistrationKey));
    }
    for (const int i : {1, links}) {
      hive += Key(R"(Software\\TOKEY)" + std::to_string(i),
                  "@=\"C:\\\\" + std::to_string(i) + ".exe\"\n");
    }
    GamePath path;
    EXPECT_EQ(Locate(hive, path), std::nullopt);
    EXPECT_EQ(path.view(), u"C:\\" + Utf8ToUtf16(std::to_string(links)).value() + u".exe");
  }
}

TEST_F(WinePrefixTest, LongHexValueOverManyLines) {
  std::string lines = "@=hex(1):";
  std::u16string expected;
  for (int i = 0; i < 3000; ++i) {
    lines += "61,00,";
    if (i % 12 == 11) lines += "\\\n  ";
    expected += u'a';
  }
  lines += "00,00\n";
  GamePath path;
  EXPECT_EQ(Locate(Hive(lines), path), std::nullopt);
  EXPECT_EQ(path.view(), expected);
}

// Lines long enough to cross a 64 KiB boundary before the key, in the hive as the program reads
// it.
TEST_F(WinePrefixTest, KeyAfterLinesLongerThanAPiece) {
  for (const std::size_t filler : {65536 - 120, 65536 - 60, 65536 - 3, 2 * 65536 - 90}) {
    SCOPED_TRACE(filler);
    std::string hive = Hive("@=\"C:\\\\q.exe\"\n");
    const std::size_t at =
        hive.find("[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\App Paths\\\\quillbax");
    std::string other = "[Software\\\\Filler] 1\n\"Data\"=hex:";
    while (other.size() < filler - at - 1) other += "00,";
    other.resize(filler - at - 1);
    if (other.back() == ',') other.back() = '0';
    hive.insert(at, other + "\n");
    GamePath path;
    EXPECT_EQ(Locate(hive, path), std::nullopt);
    EXPECT_EQ(path.view(), u"C:\\q.exe");
  }
}

// What the hive gives read in pieces of at most `piece` bytes each, as a pipe or a file being
// written may give them; by default, as much as each read asks for, as a file on disk gives it.
wine::DefaultValueLookup ReadInPieces(std::string_view text,
                                      std::size_t piece = std::numeric_limits<std::size_t>::max(),
                                      wine::HeaderShortcut shortcut = {}) {
  std::size_t offset = 0;
  const wine::ReadMore read = [&](std::span<char> buffer) -> std::ptrdiff_t {
    const std::size_t n = std::min({piece, buffer.size(), text.size() - offset});
    std::copy_n(text.data() + offset, n, buffer.data());
    offset += n;
    return static_cast<std::ptrdiff_t>(n);
  };
  return wine::FindDefaultValue(read, kRegistrationKey, wine::kMaxHiveSize, shortcut);
}

std::string Answer(const wine::DefaultValueLookup& lookup) {
  std::string answer = std::to_string(static_cast<int>(lookup.status));
  if (lookup.link) answer += " link " + Utf16ToUtf8(*lookup.link).value_or("?");
  if (lookup.value) {
    answer += " type " + std::to_string(lookup.value->type) + " bytes";
    // Appended piece by piece: GCC 12 at -O3 takes " " + string for an overlapping copy (a
    // false -Wrestrict).
    for (const std::byte b : lookup.value->data) {
      answer += ' ';
      answer += std::to_string(int(b));
    }
  }
  return answer;
}

// Read in short pieces, a hive gives what it gives read in full ones, wherever the pieces end: in
// a header, in "#link", between "\r" and "\n", in a hex value's continuation; and what it gives
// read line by line, without the header shortcut.
TEST(WineRegistryInPieces, GivesWhatFullReadsGive) {
  std::vector<std::pair<std::string, std::string>> hives;  // name, text
  const std::filesystem::path dir = QUILLBAX_WINE_HIVES_DIR;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".reg") continue;
    std::ifstream file(entry.path(), std::ios::binary);
    hives.emplace_back(entry.path().stem().string(),
                       WineBaseHive() + std::string(std::istreambuf_iterator<char>(file), {}));
  }
  ASSERT_GE(hives.size(), 20u);
  std::string crlf;
  for (const char c : hives.front().second) crlf += c == '\n' ? "\r\n" : std::string(1, c);
  hives.emplace_back(hives.front().first + " with CR LF", crlf);
  for (const auto& [name, text] : hives) {
    const std::string whole = Answer(ReadInPieces(text));
    EXPECT_EQ(
        Answer(ReadInPieces(text, std::numeric_limits<std::size_t>::max(), {.enabled = false})),
        whole)
        << name << ", every line read";
    for (const std::size_t piece : {1, 2, 3, 4, 5, 7, 13, 100, 4096}) {
      // A skipped section is held anew with each piece: pieces of a few bytes take long over
      // megabytes.
      if (text.size() > (1 << 16) && piece < 4096) continue;
      EXPECT_EQ(Answer(ReadInPieces(text, piece)), whole) << name << ", pieces of " << piece;
    }
  }

  // Thousands of sections before the key, and links after it, over several buffers' worth.
  std::string big = kHeader + "\n";
  for (int i = 0; i < 4000; ++i) {
    big += "[Software\\\\Classes\\\\Filler" + std::to_string(i) + "] 1\n#time=1\n\"V\"=\"" +
           std::string(static_cast<std::size_t>(i % 97), 'v') + "\"\n\n";
  }
  big += WineBaseHive().substr(kHeader.size()) +
         Key(kAppPaths + R"(\\quillbax.exe)", "@=\"C:\\\\q.exe\"\n");
  const std::string whole = Answer(ReadInPieces(big));
  EXPECT_NE(whole.find("type 1"), std::string::npos);
  for (const std::size_t piece : {4096, 65536 - 1, 65536 + 7, 1 << 20}) {
    EXPECT_EQ(Answer(ReadInPieces(big, piece)), whole) << "pieces of " << piece;
  }
}

// The game's path in a lookup's answer: the text of a string value found, up to its first zero.
std::optional<std::u16string> FoundPath(const wine::DefaultValueLookup& lookup) {
  if (lookup.status != wine::DefaultValueLookup::Status::kFound || !lookup.value ||
      lookup.value->type != 1) {
    return std::nullopt;
  }
  std::u16string text;
  for (std::size_t i = 0; i + 1 < lookup.value->data.size(); i += 2) {
    const auto unit =
        static_cast<char16_t>(std::to_integer<unsigned>(lookup.value->data[i]) |
                              std::to_integer<unsigned>(lookup.value->data[i + 1]) << 8);
    if (unit == 0) break;
    text += unit;
  }
  return text;
}

// Links made under keys that are links themselves, and links marked after megabytes of values,
// alone and in chains (test/wine_hives has them as Wine writes them): each hive read with the
// header shortcut, with one that holds little of a section it skips, and reading every line.
TEST(WineRegistryLinks, UnderLinkedKeysAndMarkedLateAsWineLoadsThem) {
  const std::u16string machine = u"\\Registry\\Machine\\";
  const std::u16string current_version = machine + u"Software\\Microsoft\\Windows\\CurrentVersion";
  const std::u16string app_paths = current_version + u"\\App Paths";
  std::string megabytes;
  for (int i = 0; i < 40000; ++i) {
    megabytes += "\"v" + std::to_string(i) + "\"=\"one of many values, each a line of the hive\"\n";
  }
  // A link's target as its line gives it, without the line feed.
  const auto target_line = [](std::u16string_view to) {
    const std::string key = LinkKey("X", to);
    const std::size_t at = key.find("\"SymbolicLinkValue\"");
    return key.substr(at, key.find('\n', at) - at);
  };
  // A link marked after megabytes of values, its target before them or after.
  const auto late_link = [&](const std::string& key, std::u16string_view to, bool target_first) {
    const std::string line = target_line(to) + "\n";
    return Key(key, (target_first ? line + megabytes : megabytes + line) + "#link\n");
  };
  const std::string game = "@=\"C:\\\\q.exe\"\n";
  struct Case {
    const char* name;
    std::string hive;
    std::optional<std::u16string> found;
  };
  const Case cases[] = {
      {"a link made under a linked key",
       kHeader + LinkKey(R"(Software\\Outer)", machine + u"Software\\Inner") +
           LinkKey(R"(Software\\Outer\\Paths)", app_paths) +
           Key(R"(Software\\Outer\\Paths\\quillbax.exe)", game),
       u"C:\\q.exe"},
      // A lands in B, A\C in D, D\E in App Paths: A is known to lead toward the key only once
      // D\E is, and then C.
      {"links made under linked keys, three deep",
       kHeader + LinkKey(R"(Software\\A)", machine + u"Software\\B") +
           LinkKey(R"(Software\\A\\C)", machine + u"Software\\D") +
           LinkKey(R"(Software\\A\\C\\E)", app_paths) +
           Key(R"(Software\\A\\C\\E\\quillbax.exe)", game),
       u"C:\\q.exe"},
      // Inner\Paths stays a link to App Paths; Outer\Paths is now Elsewhere\Paths.
      {"a link under a linked key that is sent elsewhere before the game's section",
       kHeader + LinkKey(R"(Software\\Outer)", machine + u"Software\\Inner") +
           LinkKey(R"(Software\\Outer\\Paths)", app_paths) +
           LinkKey(R"(Software\\Inner)", machine + u"Software\\Elsewhere") +
           Key(R"(Software\\Outer\\Paths\\quillbax.exe)", game),
       std::nullopt},
      {"marked after megabytes of values, its target first",
       kHeader + late_link(R"(Software\\Far)", app_paths, true) +
           Key(R"(Software\\Far\\quillbax.exe)", game),
       u"C:\\q.exe"},
      {"marked after megabytes of values, its target last",
       kHeader + late_link(R"(Software\\Far)", app_paths, false) +
           Key(R"(Software\\Far\\quillbax.exe)", game),
       u"C:\\q.exe"},
      // Top lands in Zone, so that Top\Mid makes Zone\Mid the link by which the game's section
      // lands in the key.
      {"a link under a link marked after megabytes",
       kHeader + late_link(R"(Software\\Top)", machine + u"Software\\Zone", false) +
           LinkKey(R"(Software\\Top\\Mid)", current_version) +
           Key(R"(Software\\Zone\\Mid\\App Paths\\quillbax.exe)", game),
       u"C:\\q.exe"},
      {"links marked after megabytes, one under the other",
       kHeader + late_link(R"(Software\\Top)", machine + u"Software\\Zone", true) +
           late_link(R"(Software\\Top\\Mid)", current_version, false) +
           Key(R"(Software\\Zone\\Mid\\App Paths\\quillbax.exe)", game),
       u"C:\\q.exe"},
      // A line that starts with "[" after one that ends in a backslash continues the link's
      // target, which then does not parse: the game's section never starts.
      {"a header where a link's target goes on",
       kHeader + "[Software\\\\Other] 1\n#time=1\n" + target_line(app_paths) + ",\\\n[" +
           kAppPaths + "\\\\quillbax.exe] 1\n" + game + "\n",
       std::nullopt},
  };
  const wine::HeaderShortcut shortcuts[] = {{}, {.enabled = true, .held = 64}, {.enabled = false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const wine::HeaderShortcut& shortcut : shortcuts) {
      SCOPED_TRACE(shortcut.enabled ? "shortcut holding " + std::to_string(shortcut.held)
                                    : std::string("every line read"));
      EXPECT_EQ(FoundPath(ReadInPieces(c.hive, std::numeric_limits<std::size_t>::max(), shortcut)),
                c.found);
    }
  }
}

// A line read that is longer than any registry's (16 MiB) ends the reading, in short pieces or
// full ones alike.
// Sections this reader cannot place (through a link out of the machine's keys, or named
// longer than any path that matters) land outside the machine's keys or nowhere: the file is
// refused only where what Wine makes of them may change the answer. A link to the machine key
// itself is followed; one on the machine key itself ("[]") is not, and refuses the file.
TEST(WineRegistryLinks, SectionsThisReaderCannotPlace) {
  using Status = wine::DefaultValueLookup::Status;
  const std::string game = GameKey("@=\"C:\\\\q.exe\"\n");
  const std::string out = LinkKey(R"(Software\\Out)", u"\\Registry\\User\\S-1-5-21\\Out");
  std::string long_name = "[Software";
  for (int i = 0; i < 16400; ++i) long_name += "\\\\k";
  long_name += "] 1\n";
  struct Case {
    const char* name;
    std::string hive;
    Status status;
  };
  const Case cases[] = {
      {"values through a link out",
       kHeader + out + Key(R"(Software\\Out\\Sub)", "@=\"C:\\\\x\"\n") + game, Status::kFound},
      {"a hex value there going on in its own section",
       kHeader + out + Key(R"(Software\\Out\\Sub)", "\"v\"=hex:01,\\\n  02\n") + game,
       Status::kFound},
      {"a hex value there going on into a header",
       kHeader + out + Key(R"(Software\\Out\\Sub)", "\"v\"=hex:01,\\") + game, Status::kMalformed},
      {"a link mark there", kHeader + out + Key(R"(Software\\Out\\Sub)", "#link\n") + game,
       Status::kMalformed},
      {"an architecture line there",
       kHeader + out + Key(R"(Software\\Out\\Sub)", "#arch=win32\n") + game, Status::kMalformed},
      {"a name longer than any that matters", kHeader + long_name + "@=\"x\"\n\n" + game,
       Status::kFound},
      {"a link mark under such a name", kHeader + long_name + "#link\n\n" + game,
       Status::kMalformed},
      {"the machine key", kHeader + Key("", "@=\"C:\\\\root\"\n\"v\"=hex:01,\\\n  02\n") + game,
       Status::kFound},
      {"the machine key made a link", kHeader + Key("", "#link\n") + game, Status::kMalformed},
      {"the machine key, by a name that starts with a zero, made a link",
       kHeader + Key(R"(\0Software)", "#link\n") + game, Status::kMalformed},
      {"a key whose name has a zero after a separator, made a link",
       kHeader + Key(R"(\\\0Software)", "#link\n") + game, Status::kFound},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool shortcut : {true, false}) {
      const wine::DefaultValueLookup lookup =
          ReadInPieces(c.hive, std::numeric_limits<std::size_t>::max(), {.enabled = shortcut});
      EXPECT_EQ(lookup.status, c.status) << shortcut;
    }
  }

  // Through a link to the machine key itself, a section lands below it: here, in the game's.
  const std::string root_link =
      kHeader + game + LinkKey(R"(Software\\Root)", u"\\Registry\\Machine") +
      Key(R"(Software\\Root\\)" + kAppPaths + R"(\\quillbax.exe)", "@=\"C:\\\\Root\\\\q.exe\"\n");
  const wine::DefaultValueLookup lookup = ReadInPieces(root_link);
  ASSERT_EQ(lookup.status, Status::kFound);
  EXPECT_EQ(Answer(lookup),
            Answer(ReadInPieces(GameKey("@=\"C:\\\\Root\\\\q.exe\"\n").insert(0, kHeader))));
}

TEST(WineRegistryInPieces, ALineLongerThanARegistrysEndsTheReadingAlike) {
  const std::string huge(17 << 20, 'a');
  for (const std::string& text :
       {Hive(";" + huge + "\n@=\"C:\\\\q.exe\"\n"), "WINE REGISTRY Version 2" + huge}) {
    const wine::DefaultValueLookup whole = ReadInPieces(text);
    EXPECT_EQ(whole.status, wine::DefaultValueLookup::Status::kMalformed);
    EXPECT_EQ(Answer(ReadInPieces(text, 65536)), Answer(whole));
  }
}

// Files that never end, made up as they are read: the reading stops by itself, within its
// bounds, whatever size the file was thought to have.
TEST(WineRegistryInPieces, EndlessFilesStopWithinTheBounds) {
  using Status = wine::DefaultValueLookup::Status;
  constexpr std::size_t kLine = 16 << 20;
  struct Case {
    const char* name;
    std::string start;     // and then
    std::string repeated;  // over and over
    Status status;
    std::size_t most;  // bytes read at most
  };
  const Case cases[] = {
      {"the header line", "WINE REGISTRY Version 2", "\0"s, Status::kMalformed, kLine + (1 << 20)},
      {"a line of a skipped section", kHeader + "[Software\\\\Other] 1\n;", "a", Status::kMalformed,
       kLine + (1 << 20)},
      {"the key's value", kHeader + "[" + kAppPaths + "\\\\quillbax.exe] 1\n@=\"C:\\\\", "a",
       Status::kMalformed, kLine + (1 << 20)},
      {"sections of lines of 1 MiB", kHeader,
       "[Software\\\\Filler] 1\n;" + std::string(1 << 20, 'x') + "\n", Status::kTooLarge,
       wine::kMaxHiveSize + kLine + (1 << 20)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::size_t given = 0;
    const wine::ReadMore endless = [&](std::span<char> buffer) -> std::ptrdiff_t {
      for (std::size_t filled = 0; filled < buffer.size();) {
        const std::string& from = given < c.start.size() ? c.start : c.repeated;
        const std::size_t at =
            given < c.start.size() ? given : (given - c.start.size()) % c.repeated.size();
        const std::size_t n = std::min(buffer.size() - filled, from.size() - at);
        std::copy_n(from.data() + at, n, buffer.data() + filled);
        filled += n;
        given += n;
      }
      return static_cast<std::ptrdiff_t>(buffer.size());
    };
    EXPECT_EQ(wine::FindDefaultValue(endless, kRegistrationKey).status, c.status);
    EXPECT_LE(given, c.most);
  }
}

// A file of nothing but registry links, which would each be held until its end, counts as too
// large long before memory runs short: many links, or a few whose targets are long.
TEST(WineRegistryInPieces, LinksBeyondWhatAPrefixHoldsAreTooLarge) {
  std::string many = kHeader;
  for (int i = 0; i < 20000; ++i) many += "[Software\\\\Link" + std::to_string(i) + "] 1\n#link\n";
  std::string long_targets = kHeader;
  for (int i = 0; i < 2; ++i) {
    long_targets += LinkKey(R"(Software\\Long)" + std::to_string(i),
                            u"\\Registry\\Machine\\" + std::u16string(300000, u'a'));
  }
  for (const std::string* hive : {&many, &long_targets}) {
    EXPECT_EQ(ReadInPieces(*hive).status, wine::DefaultValueLookup::Status::kTooLarge);
  }
}

// Files that are not a Wine registry holding the key, as Wine's loader reads them.
struct NotRegisteredCase {
  const char* name;
  std::string hive;
};

const NotRegisteredCase kNotRegistered[] = {
    {"Empty", ""},
    {"OtherKeyOnly", Hive("@=\"C:\\\\q.exe\"\n", R"(Software\\Other\\quillbax.exe)")},
    {"SimilarKeyOnly",
     Hive("@=\"C:\\\\q.exe\"\n",
          R"(Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\App Paths\\quillbax.ex)")},
    {"NoHeader", Hive("@=\"C:\\\\q.exe\"\n").substr(24)},
    {"OtherVersion", "WINE REGISTRY Version 1" + Hive("@=\"C:\\\\q.exe\"\n").substr(23)},
    {"BinaryJunk",
     "\x7f"
     "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0"s},
    // What Wine's loader passes over, or reads otherwise than a line before it tells.
    {"ArchLineAfterABrokenHeader", kHeader +
                                       "#arch=win64\n\n[Software\\\\Broken 1\n#arch=win32\n\n" +
                                       GameKey("@=\"C:\\\\q.exe\"\n")},
    {"ArchLineAfterAnOverlongName", kHeader + "#arch=win64\n\n[" + std::string(257, 'k') +
                                        "] 1\n#arch=win32\n\n" + GameKey("@=\"C:\\\\q.exe\"\n")},
    {"HeaderTakenByAHexValue",
     kHeader + Key(R"(Software\\Q)", "\"Bytes\"=hex:01,\\") + GameKey("@=\"C:\\\\q.exe\"\n")},
    {"KeyMarkedALinkByAComment", Hive("@=\"C:\\\\q.exe\"\n#links by hand\n")},
    {"TruncatedHeaderLine", "WINE REGISTRY Version 2\n[Software\\\\Microsoft\\\\Windows"},
};

class WineNotRegisteredTest : public WinePrefixTest,
                              public testing::WithParamInterface<NotRegisteredCase> {};

TEST_P(WineNotRegisteredTest, IsNotRegistered) {
  GamePath path;
  EXPECT_EQ(Locate(GetParam().hive, path), Outcome::kNotRegistered);
}

INSTANTIATE_TEST_SUITE_P(Hives, WineNotRegisteredTest, testing::ValuesIn(kNotRegistered),
                         CaseName());

TEST_F(WinePrefixTest, MissingOrUnreadableHiveIsNotRegistered) {
  GamePath path;
  WinePrefixRegistry missing((dir_.path() / "no-such-prefix").string());
  EXPECT_EQ(LocateGame(missing, path), Outcome::kNotRegistered);
  WinePrefixRegistry none("");
  EXPECT_EQ(LocateGame(none, path), Outcome::kNotRegistered);
  std::filesystem::create_directory(dir_.path() / "system.reg");
  WinePrefixRegistry directory(dir_.path().string());
  EXPECT_EQ(LocateGame(directory, path), Outcome::kNotRegistered);
}

// A file that the system says is empty while it has content, as files in /proc are, is read to
// its end: here the environment of a process, set to a hive that registers the game.
TEST_F(WinePrefixTest, HiveWhoseSizeSaysEmptyIsReadToItsEnd) {
  std::string hive = Hive("@=\"C:\\\\q.exe\"\n");  // its last section takes the closing zero
  char sleep[] = "sleep", seconds[] = "60";
  char* const argv[] = {sleep, seconds, nullptr};
  char* const envp[] = {hive.data(), nullptr};
  struct Child {
    pid_t pid = 0;
    ~Child() {
      if (pid <= 0) return;
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
  } child;
  ASSERT_EQ(::posix_spawn(&child.pid, "/bin/sleep", nullptr, nullptr, argv, envp), 0);
  const std::filesystem::path environ = "/proc/" + std::to_string(child.pid) + "/environ";
  // The child's environment is in place a moment after posix_spawn returns.
  for (int tries = 0; std::ifstream(environ).peek() == EOF; ++tries) {
    ASSERT_LT(tries, 5000);
    ::usleep(1000);
  }
  std::filesystem::create_symlink(environ, dir_.path() / "system.reg");
  struct stat info;
  ASSERT_EQ(::stat(environ.c_str(), &info), 0);
  ASSERT_TRUE(S_ISREG(info.st_mode));
  ASSERT_EQ(info.st_size, 0);

  WinePrefixRegistry registry(dir_.path().string());
  GamePath path;
  EXPECT_EQ(LocateGame(registry, path), std::nullopt)
      << "problem "
      << static_cast<int>(registry.fault().value_or(WinePrefixRegistry::Fault{}).problem)
      << ", error " << registry.fault().value_or(WinePrefixRegistry::Fault{}).error;
  EXPECT_EQ(path.view(), u"C:\\q.exe");
}

// Neither is read in full, and neither names a game.
TEST_F(WinePrefixTest, HugeValuesGiveTheNotInstalledMessage) {
  GamePath path;
  std::string text = "@=\"";
  text.append(2 * wine::kMaxValueSize, 'a');
  EXPECT_EQ(Locate(Hive(text + "\"\n"), path), Outcome::kNoGamePath);

  std::string hex = "@=hex(1):";
  for (std::size_t i = 0; i < wine::kMaxValueSize + 10; ++i) hex += "61,";
  EXPECT_EQ(Locate(Hive(hex + "00\n"), path), Outcome::kNoGamePath);
}

}  // namespace
}  // namespace quillbax
