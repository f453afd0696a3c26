// The game's registration in a prefix, in the words of test/wine_hives/answers.tsv: what Wine's
// `reg query KEY /ve` shows for it.
#ifndef QUILLBAX_TEST_REGISTRY_ANSWER_H_
#define QUILLBAX_TEST_REGISTRY_ANSWER_H_

#include <array>
#include <cstddef>
#include <string>

#include "patch/game_location.h"
#include "text/utf8.h"
#include "wine_prefix/prefix_registry.h"

namespace quillbax {

// "no key", "no value", or the value's type and its text up to the first zero character;
// "refused" where the hive is taken for no Wine registry, or too large to read.
inline std::string RegistryAnswer(WinePrefixRegistry& registry) {
  if (!registry.OpenMachineKey(kRegistrationKey)) {
    using Problem = WinePrefixRegistry::Problem;
    const Problem problem = registry.fault()->problem;
    return problem == Problem::kNotRegistered || problem == Problem::kLinksInACircle ? "no key"
                                                                                     : "refused";
  }
  std::array<std::byte, 4096> buffer;
  const Registry::Value value = registry.ReadDefaultValue(buffer);
  if (value.status == Registry::ReadStatus::kMissing) return "no value";
  if (value.status != Registry::ReadStatus::kRead) return "unreadable";
  std::u16string text;
  for (std::size_t i = 0; i + 1 < value.size; i += 2) {
    const auto unit = static_cast<char16_t>(std::to_integer<unsigned>(buffer[i]) |
                                            std::to_integer<unsigned>(buffer[i + 1]) << 8);
    if (unit == 0) break;
    text += unit;
  }
  const char* type = value.type == kRegString         ? "REG_SZ "
                     : value.type == kRegExpandString ? "REG_EXPAND_SZ "
                     : value.type == 0                ? "REG_NONE "
                                                      : "other ";
  return type + Utf16ToUtf8(text).value_or("(not UTF-16)");
}

}  // namespace quillbax

#endif  // QUILLBAX_TEST_REGISTRY_ANSWER_H_
