/*
 * Checks that Say fills places by position, and that every text listed in kAll is complete in both
 * languages.
 */
#include "linux_program/texts.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace quillbax {
namespace {

// The value "{}" would swallow the "x" if filled-in text were searched again.
TEST(Say, FillsEachPlaceInOrderAndTakesValuesAsTheyStand) {
  const Text text = {"{} of {}", "{} из {}"};
  EXPECT_EQ(Say(Language::kEnglish, text, {"1", "2"}), "1 of 2");
  EXPECT_EQ(Say(Language::kRussian, text, {"1", "2"}), "1 из 2");
  EXPECT_EQ(Say(Language::kEnglish, text, {"{}", "x"}), "{} of x");  // a value is not a pattern
}

TEST(Texts, EveryTextHasBothLanguagesWithTheSamePlacesToFill) {
  const auto places = [](std::string_view text) {
    int count = 0;
    // Going on two characters further steps over the pair just found: "{} of {}" gives 2.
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
    // Compares the number of places only; their order of meaning is left to whoever writes the
    // text.
    EXPECT_EQ(places(text->english), places(text->russian));
  }
}

}  // namespace
}  // namespace quillbax
