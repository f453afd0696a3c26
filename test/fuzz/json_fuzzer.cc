// Any bytes as a launcher's JSON settings file (Heroic's, Faugus', Minigalaxy's): the parse
// must never crash, throw or read outside the input, and what it keeps must stay within the
// depth cap and no larger than the input.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "launchers/json_document.h"

namespace {

using nlohmann::json;
using quillbax::launchers::StringAt;

// The deepest collection and the bytes of text (strings and keys) in a document, counted
// without recursion.
struct Size {
  int depth = 0;
  std::size_t text = 0;
};

Size Measure(const json& document) {
  Size size;
  std::vector<std::pair<const json*, int>> left = {{&document, 0}};
  while (!left.empty()) {
    const auto [value, depth] = left.back();
    left.pop_back();
    if (value->is_string()) size.text += value->get_ref<const std::string&>().size();
    if (!value->is_structured()) continue;
    if (depth + 1 > size.depth) size.depth = depth + 1;
    for (auto it = value->begin(); it != value->end(); ++it) {
      if (value->is_object()) size.text += it.key().size();
      left.push_back({&*it, depth + 1});
    }
  }
  return size;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<json> document = quillbax::launchers::ParseJson(text);
  if (!document) return 0;

  // Every escape is longer than what it stands for ("\u0418", six bytes, is two of UTF-8).
  const Size kept = Measure(*document);
  if (kept.depth > quillbax::launchers::kMaxJsonDepth || kept.text > size) __builtin_trap();

  // As the launchers' readers look into it: Heroic's games and defaults, Faugus' games and
  // settings, Minigalaxy's settings.
  if (document->is_structured()) {
    for (const json& entry : *document) {
      (void)StringAt(entry, "winePrefix");
      (void)StringAt(entry, "prefix");
    }
  }
  if (document->is_object()) {
    if (const auto defaults = document->find("defaultSettings"); defaults != document->end()) {
      for (const std::string_view key :
           {"winePrefix", "defaultWinePrefixDir", "defaultWinePrefix"}) {
        (void)StringAt(*defaults, key);
      }
    }
  }
  (void)StringAt(*document, "default-prefix");
  (void)StringAt(*document, "install_dir");
  return 0;
}
