#include "patch/game_location.h"

#include <gtest/gtest.h>

#include <string>

#include "test/bytes.h"
#include "test/case_name.h"
#include "test/expected.h"
#include "test/fakes.h"

namespace quillbax {
namespace {

using quillbax::PrintTo;

using namespace std::string_view_literals;

constexpr std::uint32_t kRegNone = 0, kRegBinary = 3, kRegDword = 4, kRegMultiString = 7;

struct DefaultValueCase {
  const char* name;
  std::optional<FakeRegistry::DefaultValue> value;
  std::optional<Outcome> failure;  // nothing: a game path is found
  std::u16string path;
};

std::vector<std::byte> WithOddByte(std::vector<std::byte> data) {
  data.push_back(std::byte{'x'});
  return data;
}

const DefaultValueCase kDefaultValueCases[] = {
    {"PlainPath",
     {{kRegString, Utf16Le(u"C:\\Games\\Quillbax\\quillbax.exe")}},
     {},
     u"C:\\Games\\Quillbax\\quillbax.exe"},
    // Real Windows hands back data as stored, terminator or not.
    {"NoTerminator", {{kRegString, Utf16Le(u"C:\\q.exe", 0)}}, {}, u"C:\\q.exe"},
    {"SeveralTerminators", {{kRegString, Utf16Le(u"C:\\q.exe", 3)}}, {}, u"C:\\q.exe"},
    {"OddSizeDropsLastByte",
     {{kRegString, WithOddByte(Utf16Le(u"C:\\q.exe", 0))}},
     {},
     u"C:\\q.exe"},
    {"SingleByte", {{kRegString, Bytes({'C'})}}, {}, u""},
    {"CutAtEmbeddedZero", {{kRegString, Utf16Le(u"C:\\a\0b.exe"sv)}}, {}, u"C:\\a"},
    {"ExpandStringNotExpanded",
     {{kRegExpandString, Utf16Le(u"%ProgramFiles%\\Q\\quillbax.exe")}},
     {},
     u"%ProgramFiles%\\Q\\quillbax.exe"},
    {"QuotesAndBlanksKept",
     {{kRegString, Utf16Le(u" \"C:\\Q Show\\quillbax.exe\" ")}},
     {},
     u" \"C:\\Q Show\\quillbax.exe\" "},
    {"NonAsciiKept",
     {{kRegString, Utf16Le(u"D:\\Игры\\Квилл Шоу\\quillbax.exe")}},
     {},
     u"D:\\Игры\\Квилл Шоу\\quillbax.exe"},
    {"NoDefaultValue", {}, {}, u""},
    {"EmptyString", {{kRegString, {}}}, {}, u""},
    {"OnlyTerminator", {{kRegString, Utf16Le(u"")}}, {}, u""},
    {"EmptyValueOfOtherType", {{kRegDword, {}}}, {}, u""},
    {"Dword", {{kRegDword, Bytes({0x2A, 0, 0, 0})}}, Outcome::kNoGamePath, u""},
    {"Binary", {{kRegBinary, Utf16Le(u"C:\\q.exe")}}, Outcome::kNoGamePath, u""},
    {"MultiString",
     {{kRegMultiString, Utf16Le(u"C:\\a.exe\0C:\\b.exe\0"sv)}},
     Outcome::kNoGamePath,
     u""},
    {"None", {{kRegNone, Utf16Le(u"C:\\q.exe")}}, Outcome::kNoGamePath, u""},
};

class DefaultValueTest : public testing::TestWithParam<DefaultValueCase> {};

TEST_P(DefaultValueTest, GivesTheStoredTextOrNoPath) {
  const DefaultValueCase& c = GetParam();
  FakeRegistry registry;
  registry.key_path = std::u16string(expected::kRegistrationKey);
  registry.default_value = c.value;
  GamePath path;
  path.Assign(u"left over");

  EXPECT_EQ(LocateGame(registry, path), c.failure);
  if (!c.failure) {
    EXPECT_EQ(path.view(), c.path);
  }
  EXPECT_TRUE(registry.key_open) << "the key stays open for the rest of the run";
}

INSTANTIATE_TEST_SUITE_P(Registration, DefaultValueTest, testing::ValuesIn(kDefaultValueCases),
                         CaseName());

TEST(LocateGameTest, LooksUpTheAppPathsKeyOfTheGame) {
  FakeRegistry registry;
  registry.key_path = u"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\quillbax.exe";
  registry.default_value = {{kRegString, Utf16Le(u"C:\\q.exe")}};
  GamePath path;
  EXPECT_EQ(LocateGame(registry, path), std::nullopt);
  EXPECT_EQ(path.view(), u"C:\\q.exe");
}

TEST(LocateGameTest, MissingKeyReadsNothing) {
  FakeRegistry registry;
  registry.key_path = u"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\other.exe";
  GamePath path;
  EXPECT_EQ(LocateGame(registry, path), Outcome::kNotRegistered);
  EXPECT_EQ(registry.reads, 0);
}

TEST(LocateGameTest, LongestPathFitsAndOneMoreCharacterDoesNot) {
  FakeRegistry registry;
  registry.key_path = std::u16string(expected::kRegistrationKey);
  GamePath path;

  const std::u16string longest(GamePath::kMaxChars, u'a');
  registry.default_value = {{kRegString, Utf16Le(longest)}};
  ASSERT_EQ(LocateGame(registry, path), std::nullopt);
  EXPECT_EQ(path.view(), longest);
  EXPECT_EQ(path.c_str()[longest.size()], u'\0');

  // Too long for any file system path, whether or not the data still fits the read buffer.
  for (const int terminators : {0, 1}) {
    SCOPED_TRACE(terminators);
    registry.default_value = {{kRegString, Utf16Le(longest + u"b", terminators)}};
    EXPECT_EQ(LocateGame(registry, path), Outcome::kNoGamePath);
  }
}

TEST(LocateGameTest, LongDataWithEarlyTerminatorStillReadsWhenItFits) {
  FakeRegistry registry;
  registry.key_path = std::u16string(expected::kRegistrationKey);
  std::vector<std::byte> data = Utf16Le(u"C:\\q.exe");
  data.resize(40000, std::byte{'z'});
  registry.default_value = {{kRegString, data}};
  GamePath path;
  EXPECT_EQ(LocateGame(registry, path), std::nullopt);
  EXPECT_EQ(path.view(), u"C:\\q.exe");
}

}  // namespace
}  // namespace quillbax
