#include "launchers/json_document.h"

namespace quillbax::launchers {

std::optional<nlohmann::json> ParseJson(std::string_view text) {
  // The parser keeps its own stack and never recurses; what nests too deep is refused here,
  // before any of it is stored.
  bool too_deep = false;
  const auto limit = [&too_deep](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
    if ((event == nlohmann::json::parse_event_t::object_start ||
         event == nlohmann::json::parse_event_t::array_start) &&
        depth >= kMaxJsonDepth) {
      too_deep = true;
      return false;
    }
    return !too_deep;
  };
  nlohmann::json document = nlohmann::json::parse(text, limit, /*allow_exceptions=*/false);
  if (too_deep || document.is_discarded()) return std::nullopt;
  return document;
}

std::optional<std::string> StringAt(const nlohmann::json& object, std::string_view key) {
  if (!object.is_object()) return std::nullopt;
  const auto found = object.find(key);
  if (found == object.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

}  // namespace quillbax::launchers
