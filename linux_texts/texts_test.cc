#include "linux_texts/texts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace quillbax {
namespace {

TEST(Say, FillsEachPlaceInOrderAndTakesValuesAsTheyStand) {
  const Text text = {"{} of {}", "{} из {}"};
  EXPECT_EQ(Say(Language::kEnglish, text, {"1", "2"}), "1 of 2");
  EXPECT_EQ(Say(Language::kRussian, text, {"1", "2"}), "1 из 2");
  EXPECT_EQ(Say(Language::kEnglish, text, {"{}", "x"}), "{} of x");  // a value is not a pattern
}

TEST(Texts, EveryTextHasBothLanguagesWithTheSamePlacesToFill) {
  const auto places = [](std::string_view text) {
    int count = 0;
    for (std::size_t at = text.find("{}"); at != std::string_view::npos;
         at = text.find("{}", at + 2)) {
      ++count;
    }
    return count;
  };
  for (const Text* text : texts::kAll) {
    SCOPED_TRACE(std::string(text->english.substr(0, 60)));
    EXPECT_FALSE(text->english.empty());
    EXPECT_FALSE(text->russian.empty());
    EXPECT_NE(text->english, text->russian);
    EXPECT_EQ(places(text->english), places(text->russian));
  }
}

TEST(ByteCount, GroupsByThreesAndAgreesWithTheNumber) {
  // The Russian groups are parted by no-break spaces (U+00A0).
  const struct {
    std::uint64_t count;
    std::string_view english;
    std::string_view russian;
  } cases[] = {
      {0, "0 bytes", "0 байт"},
      {1, "1 byte", "1 байт"},
      {2, "2 bytes", "2 байта"},
      {5, "5 bytes", "5 байт"},
      {11, "11 bytes", "11 байт"},
      {21, "21 bytes", "21 байт"},
      {114, "114 bytes", "114 байт"},
      {999, "999 bytes", "999 байт"},
      {1000, "1,000 bytes", "1\u00a0000 байт"},
      {1484800, "1,484,800 bytes", "1\u00a0484\u00a0800 байт"},
      {1206712, "1,206,712 bytes", "1\u00a0206\u00a0712 байт"},
      {1484802, "1,484,802 bytes", "1\u00a0484\u00a0802 байта"},
      {100000, "100,000 bytes", "100\u00a0000 байт"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(ByteCount(Language::kEnglish, c.count), c.english);
    EXPECT_EQ(ByteCount(Language::kRussian, c.count), c.russian);
  }
}

// One name for each thing in Russian: a folder is «папка» (never «каталог»), and a prefix
// whose game file is gone or another version holds «остатки старой установки» wherever it is
// named ("a copy left behind" in English).
TEST(Texts, SayEachThingByOneName) {
  for (const Text* text : texts::kAll) {
    SCOPED_TRACE(std::string(text->russian.substr(0, 60)));
    EXPECT_EQ(text->russian.find("аталог"), std::string_view::npos);
    EXPECT_EQ(text->russian.find("АТАЛОГ"), std::string_view::npos);
    if (text->english.find("left behind") != std::string_view::npos) {
      EXPECT_TRUE(text->russian.find("остатки старой установки") != std::string_view::npos ||
                  text->russian.find("остатков старых установок") != std::string_view::npos);
    }
    EXPECT_EQ(text->russian.find("другая копия"), std::string_view::npos);
  }
}

}  // namespace
}  // namespace quillbax
