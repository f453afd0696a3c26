// The language the texts are said in and the character set they are written in, from the
// locale variables as gettext reads them.
#include "linux_texts/locale_choice.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace quillbax {
namespace {

TEST(LocaleChoice, ChosenAsGettextChoosesAndWrittenInTheTerminalsCharacterSet) {
  constexpr Language en = Language::kEnglish, ru = Language::kRussian;
  constexpr Charset utf8 = Charset::kUtf8, koi8r = Charset::kKoi8R, koi8u = Charset::kKoi8U,
                    cp1251 = Charset::kCp1251, iso8859_5 = Charset::kIso8859_5,
                    latin1 = Charset::kLatin1, ascii = Charset::kOther;
  const struct {
    const char* language;
    const char* lc_all;
    const char* lc_messages;
    const char* lc_ctype;
    const char* lang;
    Language expected;
    Charset charset;
  } cases[] = {
      {nullptr, nullptr, nullptr, nullptr, nullptr, en, ascii},  // no locale at all: C
      {nullptr, nullptr, nullptr, nullptr, "ru_RU.UTF-8", ru, utf8},
      {nullptr, nullptr, nullptr, nullptr, "ru_RU.utf8", ru, utf8},
      {nullptr, nullptr, nullptr, nullptr, "ru", en, ascii},          // no such locale: C
      {nullptr, nullptr, nullptr, nullptr, "ru_RU@euro", en, ascii},  // nor this
      {nullptr, nullptr, nullptr, nullptr, "ru_RU.KOI8-R", ru, koi8r},
      {nullptr, nullptr, nullptr, nullptr, "ru_UA.KOI8-U", ru, koi8u},
      {nullptr, nullptr, nullptr, nullptr, "ru_RU.CP1251", ru, cp1251},
      {nullptr, nullptr, nullptr, nullptr, "ru_RU.ISO-8859-5", ru, iso8859_5},
      {nullptr, nullptr, nullptr, nullptr, "ru_RU.iso88595", ru, iso8859_5},
      {nullptr, nullptr, nullptr, nullptr, "ru_RU.8859-5", ru, iso8859_5},  // glibc adds "iso"
      // Named without a set: the one glibc's locale of that name has.
      {nullptr, nullptr, nullptr, nullptr, "ru_RU", ru, iso8859_5},
      {nullptr, nullptr, nullptr, nullptr, "ru_UA", ru, koi8u},
      {nullptr, nullptr, nullptr, nullptr, "uk_UA", en, koi8u},
      {nullptr, nullptr, nullptr, nullptr, "be_BY", en, cp1251},
      {nullptr, nullptr, nullptr, nullptr, "de_DE", en, latin1},
      {nullptr, nullptr, nullptr, nullptr, "de_DE@euro", en, ascii},  // ISO-8859-15
      {nullptr, nullptr, nullptr, nullptr, "ky_KG", en, utf8},
      {nullptr, nullptr, nullptr, nullptr, "russian", ru, koi8r},  // glibc's alias
      {nullptr, nullptr, nullptr, nullptr, "de_DE.ISO-8859-1", en, latin1},
      {nullptr, nullptr, nullptr, nullptr, "en_US.UTF-8", en, utf8},
      {nullptr, nullptr, nullptr, nullptr, "C.UTF-8", en, utf8},
      {nullptr, nullptr, nullptr, nullptr, "POSIX", en, ascii},
      {nullptr, nullptr, nullptr, nullptr, "uk_UA.UTF-8", en, utf8},  // not Russian
      {nullptr, nullptr, nullptr, nullptr, "rus", en, ascii},         // not a locale name
      {nullptr, "C", nullptr, nullptr, "ru_RU.UTF-8", en, ascii},     // LC_ALL wins
      {nullptr, "ru_RU.UTF-8", "en_US.UTF-8", nullptr, "en_US.UTF-8", ru, utf8},
      {nullptr, nullptr, "ru_RU.UTF-8", nullptr, "en_GB.UTF-8", ru, utf8},  // LC_MESSAGES first
      {nullptr, nullptr, "C", nullptr, "ru_RU.UTF-8", en, utf8},
      {nullptr, "", "", nullptr, "ru_RU.UTF-8", ru, utf8},  // empty counts as unset
      // LANGUAGE: first its Russian or English entry, unless the locale is exactly C or POSIX.
      {"ru", nullptr, nullptr, nullptr, "en_US.UTF-8", ru, utf8},
      {"en", nullptr, nullptr, nullptr, "ru_RU.UTF-8", en, utf8},
      {"de:ru_RU:en", nullptr, nullptr, nullptr, "en_US.UTF-8", ru, utf8},
      {"de:fr", nullptr, nullptr, nullptr, "ru_RU.UTF-8", en, utf8},  // gettext's English
      {"C:ru", nullptr, nullptr, nullptr, "ru_RU.UTF-8", en, utf8},   // C ends the list
      {"russian", nullptr, nullptr, nullptr, "en_US.UTF-8", ru, utf8},
      {"ru", nullptr, nullptr, nullptr, "C.UTF-8", ru, utf8},  // as ls: C.UTF-8 is not C
      {"ru", "C.UTF-8", nullptr, nullptr, nullptr, ru, utf8},
      {"ru", "C", nullptr, nullptr, "ru_RU.UTF-8", en, ascii},
      {"ru", "POSIX", nullptr, nullptr, "ru_RU.UTF-8", en, ascii},
      {"ru", nullptr, nullptr, nullptr, nullptr, en, ascii},
      {"ru", nullptr, nullptr, nullptr, "de_DE.ISO-8859-1", en, latin1},  // no Cyrillic there
      {"ru", nullptr, nullptr, nullptr, "ru_RU", ru, iso8859_5},
      // POSIX is C by another name: LANGUAGE is not looked at, even where the character set
      // (LC_CTYPE's) could write Russian, as bash's own messages show.
      {"ru", nullptr, "POSIX", "ru_RU.UTF-8", "ru_RU.UTF-8", en, utf8},
      {"ru", nullptr, nullptr, "ru_RU.UTF-8", "POSIX", en, utf8},
      {"", nullptr, nullptr, nullptr, "ru_RU.UTF-8", ru, utf8},
      // The character set is LC_CTYPE's; one that cannot write Russian keeps it English.
      {nullptr, nullptr, nullptr, "ru_RU.KOI8-R", "ru_RU.UTF-8", ru, koi8r},
      {nullptr, nullptr, "ru_RU.UTF-8", "C", "C", en, ascii},
      {nullptr, nullptr, "ru_RU.UTF-8", "en_US", "C", en, latin1},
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

// Every locale glibc's own list names, with the set it gives: the program takes each for that
// set, where it is one it writes in, else ASCII. The aliases glibc expands: as the locales they
// name.
TEST(LocaleChoice, EachOfGlibcsLocalesInTheSetGlibcGivesIt) {
  const auto set_named = [](const std::string& codeset) {
    if (codeset == "UTF-8") return Charset::kUtf8;
    if (codeset == "KOI8-R") return Charset::kKoi8R;
    if (codeset == "KOI8-U") return Charset::kKoi8U;
    if (codeset == "CP1251") return Charset::kCp1251;
    if (codeset == "ISO-8859-5") return Charset::kIso8859_5;
    if (codeset == "ISO-8859-1") return Charset::kLatin1;
    return Charset::kOther;
  };
  std::ifstream supported("/usr/share/i18n/SUPPORTED");
  if (!supported) GTEST_SKIP() << "no /usr/share/i18n/SUPPORTED (Debian's package locales)";
  std::map<std::string, Charset> sets;
  std::string name, codeset;
  while (supported >> name >> codeset) {
    SCOPED_TRACE(name + " " + codeset);
    sets[name] = set_named(codeset);
    EXPECT_EQ(ChooseLocale({nullptr, nullptr, nullptr, nullptr, name.c_str()}).terminal_charset,
              sets[name]);
  }
  EXPECT_GT(sets.size(), 400u);
  EXPECT_EQ(sets["ru_RU"], Charset::kIso8859_5);
  std::ifstream aliases("/usr/share/locale/locale.alias");
  for (std::string line; std::getline(aliases, line);) {
    std::istringstream fields(line);
    std::string alias, locale;
    if (!(fields >> alias >> locale) || alias.starts_with('#')) continue;
    SCOPED_TRACE(alias + " " + locale);
    EXPECT_EQ(ChooseLocale({nullptr, nullptr, nullptr, nullptr, alias.c_str()}).terminal_charset,
              ChooseLocale({nullptr, nullptr, nullptr, nullptr, locale.c_str()}).terminal_charset);
  }
}

}  // namespace
}  // namespace quillbax
