#ifndef QUILLBAX_LINUX_TEXTS_LOCALE_CHOICE_H_
#define QUILLBAX_LINUX_TEXTS_LOCALE_CHOICE_H_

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
  // Text for the terminal is written in this set: the locale's (kOther, ASCII, where it is none
  // the program writes in).
  Charset terminal_charset = Charset::kOther;
};

// Chosen as glibc's gettext chooses: the messages' locale is the first of LC_ALL, LC_MESSAGES
// and LANG that is set and not empty. Unless that is exactly C or POSIX (or none), LANGUAGE, a
// list of languages split by ':', is looked at first, and its first Russian or English entry is
// the language (gettext's untranslated English where it names neither, or C first); without
// LANGUAGE, Russian for a Russian locale ("ru_RU.UTF-8", "ru_UA"), English otherwise. glibc's
// locale aliases ("russian") stand for the locales they name. The character set is that of
// LC_ALL, LC_CTYPE or LANG, the first set: the one its name gives ("ru_RU.KOI8-R"), else the one
// glibc's own locale of that name has ("ru_RU" is ISO-8859-5, "ru_UA" KOI8-U, "de_DE"
// ISO-8859-1; see locale_charsets.inc); C, POSIX and names of no locale have ASCII. Russian
// needs a set that can write it (UTF-8, KOI8-R or -U, Windows-1251, ISO-8859-5): in any other,
// the texts are English.
LocaleChoice ChooseLocale(const LocaleVariables& variables);

// This process's choice, from its environment when first asked.
const LocaleChoice& ProcessLocale();

}  // namespace quillbax

#endif  // QUILLBAX_LINUX_TEXTS_LOCALE_CHOICE_H_
