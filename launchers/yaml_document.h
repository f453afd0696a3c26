#ifndef QUILLBAX_LAUNCHERS_YAML_DOCUMENT_H_
#define QUILLBAX_LAUNCHERS_YAML_DOCUMENT_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillbax::launchers {

// A YAML node as launchers' settings files hold them: a scalar, or a mapping or sequence of
// nodes. Anchors' aliases are not expanded (no launcher writes them; expanded, a small file
// could grow without bound): an alias reads as an empty scalar.
struct YamlNode {
  enum class Kind { kScalar, kMapping, kSequence };
  Kind kind = Kind::kScalar;
  std::string scalar;              // kScalar: its text, escapes and line folding resolved
  bool null = false;               // kScalar: YAML's null (a plain "~", "null" or nothing)
  std::string key;                 // the key of an entry of a mapping (a scalar key's text)
  std::vector<YamlNode> children;  // kMapping: its entries, in file order; kSequence: its items

  // The value of the mapping entry `key`, or nothing (also when this is no mapping).
  const YamlNode* Find(std::string_view entry) const;
  // The text of the scalar at `path` of mapping keys below this node, or nothing (also for
  // null).
  std::optional<std::string> ScalarAt(std::initializer_list<std::string_view> path) const;
};

// More nesting than any launcher writes; a deeper document is refused.
inline constexpr int kMaxYamlDepth = 32;

// The first document of `text`, read by libyaml; nothing when it does not parse, or nests
// deeper than kMaxYamlDepth. An empty document is an empty scalar.
std::optional<YamlNode> ParseYaml(std::string_view text);

}  // namespace quillbax::launchers

#endif  // QUILLBAX_LAUNCHERS_YAML_DOCUMENT_H_
