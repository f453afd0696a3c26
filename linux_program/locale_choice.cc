#include "linux_program/locale_choice.h"

#include "text/ascii.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace quillbax {
namespace {

std::optional<std::string_view> FirstSet(std::initializer_list<const char*> values) {
  for (const char* value : values) {
    if (value && *value) return std::string_view(value);
  }
  return std::nullopt;
}

bool IsC(std::optional<std::string_view> locale) {
  return !locale || *locale == "C" || *locale == "POSIX" || locale->starts_with("C.");
}

// A locale or LANGUAGE entry of that language: "ru", "ru_RU.UTF-8", "ru@…", not "rus".
bool OfLanguage(std::string_view locale, std::string_view language) {
  if (!locale.starts_with(language)) return false;
  const std::string_view rest = locale.substr(language.size());
  return rest.empty() || rest[0] == '_' || rest[0] == '.' || rest[0] == '@';
}

Charset CharsetOf(std::optional<std::string_view> locale) {
  if (IsC(locale) && !(locale && locale->starts_with("C."))) return Charset::kOther;
  const std::size_t dot = locale->find('.');
  if (dot == std::string_view::npos) return Charset::kUtf8;
  std::string_view codeset = locale->substr(dot + 1);
  codeset = codeset.substr(0, codeset.find('@'));
  std::string name;
  for (const char c : codeset) {
    if (c == '-' || c == '_') continue;
    name += AsciiLower(c);
  }
  if (name == "utf8") return Charset::kUtf8;
  // KOI8-U differs from KOI8-R only in Ukrainian letters.
  if (name == "koi8r" || name == "koi8u") return Charset::kKoi8R;
  if (name == "cp1251" || name == "windows1251") return Charset::kCp1251;
  return Charset::kOther;
}

Language LanguageOf(const LocaleVariables& variables) {
  const std::optional<std::string_view> messages =
      FirstSet({variables.lc_all, variables.lc_messages, variables.lang});
  if (IsC(messages)) return Language::kEnglish;
  if (variables.language && *variables.language) {
    std::string_view list = variables.language;
    while (!list.empty()) {
      const std::size_t colon = list.find(':');
      const std::string_view entry = list.substr(0, colon);
      if (OfLanguage(entry, "ru")) return Language::kRussian;
      if (OfLanguage(entry, "en")) return Language::kEnglish;
      list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    return Language::kEnglish;
  }
  return OfLanguage(*messages, "ru") ? Language::kRussian : Language::kEnglish;
}

}  // namespace

LocaleChoice ChooseLocale(const LocaleVariables& variables) {
  const Charset charset =
      CharsetOf(FirstSet({variables.lc_all, variables.lc_ctype, variables.lang}));
  LocaleChoice choice;
  choice.terminal_charset =
      charset == Charset::kKoi8R || charset == Charset::kCp1251 ? charset : Charset::kUtf8;
  choice.language = charset == Charset::kOther ? Language::kEnglish : LanguageOf(variables);
  return choice;
}

const LocaleChoice& ProcessLocale() {
  static const LocaleChoice choice =
      ChooseLocale({std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                    std::getenv("LC_CTYPE"), std::getenv("LANG")});
  return choice;
}

}  // namespace quillbax
