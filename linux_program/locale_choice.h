#ifndef QUILLBAX_LINUX_PROGRAM_LOCALE_CHOICE_H_
#define QUILLBAX_LINUX_PROGRAM_LOCALE_CHOICE_H_

#include "text/utf8.h"

namespace quillbax {

// The Linux program's own texts (all but the game's fixed messages, which are the same in
// every locale) come in English and Russian.
enum class Language { kEnglish, kRussian };

// The locale variables, each null when unset.
struct LocaleVariables {
  const char* language = nullptr;  // LANGUAGE
  const char* lc_all = nullptr;
  const char* lc_messages = nullptr;
  const char* lc_ctype = nullptr;
  const char* lang = nullptr;
};

// The language the program speaks and the character set its terminal text is written in.
struct LocaleChoice {
  Language language = Language::kEnglish;
  // Text for the terminal is written in this set: KOI8-R or Windows-1251 where the locale names
  // it, else UTF-8.
  Charset terminal_charset = Charset::kUtf8;
};

// Chosen as gettext chooses: the messages' locale is the first of LC_ALL, LC_MESSAGES and LANG
// that is set and not empty. Unless that is C (or POSIX, or none), LANGUAGE, a list of languages
// split by ':', is looked at first, and its first Russian or English entry is the language
// (gettext's untranslated English where it names neither); without LANGUAGE, Russian for a
// Russian locale ("ru", "ru_RU.UTF-8", "ru_UA"), English otherwise. The character set is that
// of LC_ALL, LC_CTYPE or LANG, the first set: a locale named without one ("ru_RU") is taken as
// UTF-8, as systems have them now, and C has only ASCII. Russian needs a set that can write it
// (UTF-8, KOI8-R or -U, Windows-1251): in any other, the texts are English.
LocaleChoice ChooseLocale(const LocaleVariables& variables);

// This process's choice, from its environment when first asked.
const LocaleChoice& ProcessLocale();

}  // namespace quillbax

#endif  // QUILLBAX_LINUX_PROGRAM_LOCALE_CHOICE_H_
