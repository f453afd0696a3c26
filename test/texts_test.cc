#include "linux_program/texts.h"

#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

#include "linux_program/system_error.h"

#include <string>

namespace quillbax {
namespace {

TEST(LocaleChoice, ChosenAsGettextChoosesAndWrittenInTheTerminalsCharacterSet) {
  constexpr Language en = Language::kEnglish, ru = Language::kRussian;
  constexpr Charset utf8 = Charset::kUtf8, koi8r = Charset::kKoi8R, cp1251 = Charset::kCp1251;
  const struct {
    const char* language;
    const char* lc_all;
    const char* lc_messages;
    const char* lc_ctype;
    const char* lang;
    Language expected;
    Charset charset;
  } cases[] = {
      {nullptr, nullptr, nullptr, nullptr, nullptr, en, utf8},  // no locale at all
      {nullptr, nullptr, nullptr, nullptr, "ru_RU.UTF-8", ru, utf8},
      {nullptr, nullptr, nullptr, nullptr, "ru_RU.utf8", ru, utf8},
      {nullptr, nullptr, nullptr, nullptr, "ru", ru, utf8},  // no set named: UTF-8
      {nullptr, nullptr, nullptr, nullptr, "ru_RU@euro", ru, utf8},
      {nullptr, nullptr, nullptr, nullptr, "ru_RU.KOI8-R", ru, koi8r},
      {nullptr, nullptr, nullptr, nullptr, "ru_UA.KOI8-U", ru, koi8r},
      {nullptr, nullptr, nullptr, nullptr, "ru_RU.CP1251", ru, cp1251},
      {nullptr, nullptr, nullptr, nullptr, "ru_RU.ISO-8859-5", en, utf8},  // no Russian there
      {nullptr, nullptr, nullptr, nullptr, "en_US.UTF-8", en, utf8},
      {nullptr, nullptr, nullptr, nullptr, "C.UTF-8", en, utf8},
      {nullptr, nullptr, nullptr, nullptr, "uk_UA.UTF-8", en, utf8},  // not Russian
      {nullptr, nullptr, nullptr, nullptr, "rus", en, utf8},          // not a locale name
      {nullptr, "C", nullptr, nullptr, "ru_RU.UTF-8", en, utf8},      // LC_ALL wins
      {nullptr, "ru_RU.UTF-8", "en_US.UTF-8", nullptr, "en_US.UTF-8", ru, utf8},
      {nullptr, nullptr, "ru_RU.UTF-8", nullptr, "en_GB.UTF-8", ru, utf8},  // LC_MESSAGES first
      {nullptr, nullptr, "C", nullptr, "ru_RU.UTF-8", en, utf8},
      {nullptr, "", "", nullptr, "ru_RU.UTF-8", ru, utf8},  // empty counts as unset
      // LANGUAGE: first its Russian or English entry, unless the locale is C.
      {"ru", nullptr, nullptr, nullptr, "en_US.UTF-8", ru, utf8},
      {"en", nullptr, nullptr, nullptr, "ru_RU.UTF-8", en, utf8},
      {"de:ru_RU:en", nullptr, nullptr, nullptr, "en_US.UTF-8", ru, utf8},
      {"de:fr", nullptr, nullptr, nullptr, "ru_RU.UTF-8", en, utf8},  // gettext's English
      {"ru", nullptr, nullptr, nullptr, "C.UTF-8", en, utf8},
      {"ru", nullptr, nullptr, nullptr, nullptr, en, utf8},
      {"", nullptr, nullptr, nullptr, "ru_RU.UTF-8", ru, utf8},
      // The character set is LC_CTYPE's; one that cannot write Russian keeps it English.
      {nullptr, nullptr, nullptr, "ru_RU.KOI8-R", "ru_RU.UTF-8", ru, koi8r},
      {nullptr, nullptr, "ru_RU.UTF-8", "C", "C", en, utf8},
  };
  for (const auto& c : cases) {
    const auto shown = [](const char* v) { return std::string(v ? v : "-"); };
    SCOPED_TRACE(shown(c.language) + " " + shown(c.lc_all) + " " + shown(c.lc_messages) + " " +
                 shown(c.lc_ctype) + " " + shown(c.lang));
    const LocaleChoice choice =
        ChooseLocale({c.language, c.lc_all, c.lc_messages, c.lc_ctype, c.lang});
    EXPECT_EQ(choice.language, c.expected);
    EXPECT_EQ(choice.terminal_charset, c.charset);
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

// The system's errors a player meets: English in the C library's words, Russian in Russian
// with no English system words left; a next step where there is one; any other error as the C
// library says it.
TEST(SystemErrorWords, EachErrorAPlayerMeetsInBothLanguages) {
  const struct {
    int error;
    const char* english_step;  // what the English words must also say; "" where nothing
    const char* russian;       // a part of the Russian words
  } cases[] = {
      {ENOENT, "", "такого файла или папки нет"},
      {EACCES, "run this as the user who installed the game", "нет прав доступа"},
      {EPERM, "immutable", "операция не разрешена"},
      {EROFS, "shut Windows down fully", "полностью завершите работу Windows"},
      {EBUSY, "close the game", "закройте игру"},
      {ETXTBSY, "close the game", "закройте игру"},
      {ENOSPC, "free some space", "освободите место"},
      {EDQUOT, "free some space", "освободите место"},
      {EIO, "check it", "ошибка ввода-вывода"},
      {ENOTDIR, "", "не папка"},
      {ENAMETOOLONG, "", "слишком длинное имя"},
      {ELOOP, "", "символических ссылок"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::strerror(c.error));
    const std::string english = SystemErrorWords(c.error, Language::kEnglish);
    const std::string russian = SystemErrorWords(c.error, Language::kRussian);
    if (c.error != EDQUOT && c.error != ETXTBSY) {
      EXPECT_TRUE(english.starts_with(std::strerror(c.error))) << english;
    }
    EXPECT_NE(english.find(c.english_step), std::string::npos) << english;
    EXPECT_NE(russian.find(c.russian), std::string::npos) << russian;
    // Latin letters in Russian words only where they name what the player sees in Latin.
    std::string latin = russian;
    for (const char* name : {"quillbax_ptch.exe", "Windows", "Shift"}) {
      for (std::size_t at; (at = latin.find(name)) != std::string::npos;)
        latin.erase(at, std::strlen(name));
    }
    EXPECT_EQ(latin.find_first_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"),
              std::string::npos)
        << russian;
  }
  // Others keep the C library's words, in either language.
  EXPECT_EQ(SystemErrorWords(EFBIG, Language::kRussian), std::strerror(EFBIG));
}

}  // namespace
}  // namespace quillbax
