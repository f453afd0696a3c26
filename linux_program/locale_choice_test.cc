// The language the texts are said in and the character set they are written in, from the
// locale variables as gettext reads them.
#include "linux_program/locale_choice.h"

#include <gtest/gtest.h>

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
      // POSIX is C by another name: LANGUAGE is not looked at, even where the character set
      // (LC_CTYPE's) could write Russian, as bash's own messages show.
      {"ru", "POSIX", nullptr, nullptr, "ru_RU.UTF-8", en, utf8},
      {"ru", nullptr, "POSIX", "ru_RU.UTF-8", "ru_RU.UTF-8", en, utf8},
      {"ru", nullptr, nullptr, "ru_RU.UTF-8", "POSIX", en, utf8},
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

}  // namespace
}  // namespace quillbax
