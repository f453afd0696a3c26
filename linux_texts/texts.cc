/*
 * Picks a language's wording and fills in its values; numbers and path refusals are put into words
 * on top of that. The overloads without a language ask ProcessLocale for it and pass it on, so a
 * test can name a language while the program need not.
 */
#include "linux_texts/texts.h"

namespace quillbax {

Language ProcessLanguage() { return ProcessLocale().language; }

std::string Say(Language language, const Text& text,
                std::initializer_list<std::string_view> values) {
  const std::string_view pattern = language == Language::kRussian ? text.russian : text.english;
  std::string said;
  const std::string_view* value = values.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    // Values are copied in whole and not scanned again, so a folder named "{}" stays as it is.
    // With the values used up, a further "{}" stays in the text; values left over are dropped.
    if (pattern.substr(i, 2) == "{}" && value != values.end()) {
      said += *value++;
      ++i;
    } else {
      said += pattern[i];
    }
  }
  return said;
}

std::string Say(const Text& text, std::initializer_list<std::string_view> values) {
  return Say(ProcessLanguage(), text, values);
}

std::string ByteCount(Language language, std::uint64_t count) {
  // Grouped by threes as each language writes them: "1,484,800" in English; "1 484 800" in
  // Russian, with no-break spaces, which every Cyrillic character set has (and a plain space
  // stands in for where one has not), so that no line is broken inside the number.
  const bool english = language == Language::kEnglish;
  const std::string digits = std::to_string(count);
  std::string number;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A mark goes where a multiple of three digits is left: 1484800 has seven, so before the
    // second and the fifth. The test of i keeps 100000 from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) number += english ? "," : "\u00a0";
    number += digits[i];
  }
  if (english) return number + (count == 1 ? " byte" : " bytes");
  const std::uint64_t tens = count % 100, units = count % 10;
  // 11 to 14 take "байт" whatever their last digit: 22 is "22 байта", but 12 and 112 are "байт".
  const bool teen = tens >= 11 && tens <= 14;
  return number + (!teen && units == 1                 ? " байт"
                   : !teen && units >= 2 && units <= 4 ? " байта"
                                                       : " байт");
}

std::string ByteCount(std::uint64_t count) { return ByteCount(ProcessLanguage(), count); }

std::string Explain(wine::PathRefusal refusal) {
  switch (refusal) {
    case wine::PathRefusal::kNoPrefix:
      return Say(texts::kRefusedNoPrefix);
    case wine::PathRefusal::kNoDrive:
      return Say(texts::kRefusedNoDrive);
    case wine::PathRefusal::kMissingDrive:
      return Say(texts::kRefusedMissingDrive);
    case wine::PathRefusal::kNamesNoFile:
      return Say(texts::kRefusedNamesNoFile);
    case wine::PathRefusal::kInvalidCharacter:
      return Say(texts::kRefusedInvalidCharacter);
    case wine::PathRefusal::kNotUnicode:
      return Say(texts::kRefusedNotUnicode);
    case wine::PathRefusal::kAmbiguousCase:
      return Say(texts::kRefusedAmbiguousCase);
  }
  // Reached only by a value that is none of the cases above.
  return {};
}

}  // namespace quillbax
