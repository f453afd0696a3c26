#include "linux_texts/locale_choice.h"

#include "text/ascii.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

namespace quillbax {
namespace {

struct LocaleCharset {
  std::string_view name;
  Charset charset;
};

struct LocaleAlias {
  std::string_view alias;
  std::string_view name;
};

#include "linux_texts/locale_charsets.inc"

std::optional<std::string_view> FirstSet(std::initializer_list<const char*> values) {
  for (const char* value : values) {
    if (value && *value) return std::string_view(value);
  }
  return std::nullopt;
}

// The locale glibc takes a name for: an alias ("russian") names another.
std::string_view Expanded(std::string_view name) {
  const auto alias = std::lower_bound(
      std::begin(kLocaleAliases), std::end(kLocaleAliases), name,
      [](const LocaleAlias& row, std::string_view key) { return row.alias < key; });
  return alias != std::end(kLocaleAliases) && alias->alias == name ? alias->name : name;
}

// The locale C, whose set is ASCII and whose messages are the program's own English: exactly
// "C" or "POSIX" (or no locale set at all). "C.UTF-8" is another locale.
bool IsC(std::optional<std::string_view> locale) {
  return !locale || *locale == "C" || *locale == "POSIX";
}

// A locale or LANGUAGE entry of that language: "ru", "ru_RU.UTF-8", "ru@…", not "rus".
bool OfLanguage(std::string_view locale, std::string_view language) {
  if (!locale.starts_with(language)) return false;
  const std::string_view rest = locale.substr(language.size());
  return rest.empty() || rest[0] == '_' || rest[0] == '.' || rest[0] == '@';
}

// A codeset's name as glibc compares them: letters and digits only, in lower case, "iso" before
// one of digits only ("UTF-8" and "utf8" alike, "8859-5" as "iso88595").
std::string NormalizedCodeset(std::string_view codeset) {
  std::string name;
  bool digits_only = true;
  for (const char c : codeset) {
    if (c >= '0' && c <= '9') {
      name += c;
    } else if (AsciiLower(c) >= 'a' && AsciiLower(c) <= 'z') {
      name += AsciiLower(c);
      digits_only = false;
    }
  }
  return digits_only ? "iso" + name : name;
}

Charset CharsetOf(std::optional<std::string_view> locale) {
  if (IsC(locale)) return Charset::kOther;
  const std::string_view name = Expanded(*locale);
  const std::size_t dot = name.find('.');
  if (dot == std::string_view::npos) {
    // Named without a set: the one glibc's locale of that name has; no such locale is C.
    const auto row = std::lower_bound(
        std::begin(kLocaleCharsets), std::end(kLocaleCharsets), name,
        [](const LocaleCharset& entry, std::string_view key) { return entry.name < key; });
    return row != std::end(kLocaleCharsets) && row->name == name ? row->charset : Charset::kOther;
  }
  std::string_view codeset = name.substr(dot + 1);
  codeset = codeset.substr(0, codeset.find('@'));
  const std::string normalized = NormalizedCodeset(codeset);
  if (normalized == "utf8") return Charset::kUtf8;
  if (normalized == "koi8r") return Charset::kKoi8R;
  if (normalized == "koi8u") return Charset::kKoi8U;
  if (normalized == "cp1251" || normalized == "windows1251") return Charset::kCp1251;
  if (normalized == "iso88595") return Charset::kIso8859_5;
  if (normalized == "iso88591") return Charset::kLatin1;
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
      const std::string_view entry = Expanded(list.substr(0, colon));
      if (OfLanguage(entry, "ru")) return Language::kRussian;
      // An English entry, or C, ends the search with the untranslated texts.
      if (OfLanguage(entry, "en") || IsC(entry)) return Language::kEnglish;
      list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    return Language::kEnglish;
  }
  return OfLanguage(Expanded(*messages), "ru") ? Language::kRussian : Language::kEnglish;
}

}  // namespace

LocaleChoice ChooseLocale(const LocaleVariables& variables) {
  LocaleChoice choice;
  choice.terminal_charset =
      CharsetOf(FirstSet({variables.lc_all, variables.lc_ctype, variables.lang}));
  choice.language =
      HasCyrillic(choice.terminal_charset) ? LanguageOf(variables) : Language::kEnglish;
  return choice;
}

const LocaleChoice& ProcessLocale() {
  static const LocaleChoice choice =
      ChooseLocale({std::getenv("LANGUAGE"), std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                    std::getenv("LC_CTYPE"), std::getenv("LANG")});
  return choice;
}

}  // namespace quillbax
