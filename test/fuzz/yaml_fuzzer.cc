// Any bytes as a launcher's YAML settings file (Lutris' game files, Bottles' data.yml and
// placeholders): the parse must never crash, throw or read outside the input, and what it
// keeps must stay within the depth cap and in proportion to the input, aliases included.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "launchers/yaml_document.h"

namespace {

using quillbax::launchers::YamlNode;

// Nodes, the deepest collection and the bytes of text kept in a document, counted without
// recursion.
struct Size {
  std::size_t nodes = 0;
  int depth = 0;
  std::size_t text = 0;
};

Size Measure(const YamlNode& document) {
  Size size;
  std::vector<std::pair<const YamlNode*, int>> left = {{&document, 0}};
  while (!left.empty()) {
    const auto [node, depth] = left.back();
    left.pop_back();
    ++size.nodes;
    size.text += node->scalar.size() + node->key.size();
    if (node->kind != YamlNode::Kind::kScalar) {
      if (depth + 1 > size.depth) size.depth = depth + 1;
      if (!node->scalar.empty() || node->null) __builtin_trap();  // a collection has no text
    } else if (!node->children.empty()) {
      __builtin_trap();  // a scalar has no entries
    }
    for (const YamlNode& child : node->children) left.push_back({&child, depth + 1});
  }
  return size;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<YamlNode> document = quillbax::launchers::ParseYaml(text);
  if (!document) return 0;

  // YAML makes an empty scalar of nothing (a key without a value: "a:"), at most about one per
  // byte; an escape grows its text by half at most ("\L", two bytes, is U+2028, three), as
  // UTF-16 read as UTF-8 does. Anything beyond that would be a node repeated, an alias expanded.
  const Size kept = Measure(*document);
  if (kept.depth > quillbax::launchers::kMaxYamlDepth || kept.nodes > 2 * size + 2 ||
      kept.text > 3 * size) {
    __builtin_trap();
  }

  // As the launchers' readers look into it.
  (void)document->ScalarAt({"game", "prefix"});
  (void)document->ScalarAt({"custom_bottles_path"});
  (void)document->ScalarAt({"Path"});
  return 0;
}
