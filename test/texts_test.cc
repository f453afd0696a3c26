#include "linux_program/texts.h"

#include <gtest/gtest.h>

#include <string>

namespace quillbax {
namespace {

TEST(Language, ChosenByTheLocaleAsEveryProgramChoosesIt) {
  const struct {
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    Language expected;
  } cases[] = {
      {nullptr, nullptr, nullptr, Language::kEnglish},  // no locale at all
      {nullptr, nullptr, "ru_RU.UTF-8", Language::kRussian},
      {nullptr, nullptr, "ru_UA.KOI8-U", Language::kRussian},
      {nullptr, nullptr, "ru", Language::kRussian},
      {nullptr, nullptr, "ru_RU@euro", Language::kRussian},
      {nullptr, nullptr, "en_US.UTF-8", Language::kEnglish},
      {nullptr, nullptr, "C.UTF-8", Language::kEnglish},
      {nullptr, nullptr, "uk_UA.UTF-8", Language::kEnglish},  // not Russian
      {nullptr, nullptr, "rus", Language::kEnglish},          // not a locale name
      {"C", nullptr, "ru_RU.UTF-8", Language::kEnglish},      // LC_ALL wins
      {"ru_RU.UTF-8", "en_US.UTF-8", "en_US.UTF-8", Language::kRussian},
      {nullptr, "ru_RU.UTF-8", "en_GB.UTF-8", Language::kRussian},  // LC_MESSAGES before LANG
      {nullptr, "C", "ru_RU.UTF-8", Language::kEnglish},
      {"", "", "ru_RU.UTF-8", Language::kRussian},  // empty counts as unset
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.lc_all ? c.lc_all : "-") + " " +
                 (c.lc_messages ? c.lc_messages : "-") + " " + (c.lang ? c.lang : "-"));
    EXPECT_EQ(LanguageOfLocale(c.lc_all, c.lc_messages, c.lang), c.expected);
  }
}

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

}  // namespace
}  // namespace quillbax
