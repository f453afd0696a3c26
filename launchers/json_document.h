#ifndef QUILLBAX_LAUNCHERS_JSON_DOCUMENT_H_
#define QUILLBAX_LAUNCHERS_JSON_DOCUMENT_H_

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace quillbax::launchers {

// More nesting than any launcher writes; a deeper document is refused.
inline constexpr int kMaxJsonDepth = 32;

// `text` read by nlohmann's JSON parser; nothing when it is not JSON (invalid UTF-8 included)
// or nests deeper than kMaxJsonDepth. Never throws.
std::optional<nlohmann::json> ParseJson(std::string_view text);

// The string at `key` of the object `object`, or nothing (also when `object` is no object).
std::optional<std::string> StringAt(const nlohmann::json& object, std::string_view key);

}  // namespace quillbax::launchers

#endif  // QUILLBAX_LAUNCHERS_JSON_DOCUMENT_H_
