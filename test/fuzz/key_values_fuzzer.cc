// Any bytes as Steam's libraryfolders.vdf: the parse must never crash or read outside the
// input; what it keeps must stay within the depth cap and no larger than the input; and the
// entries, written back as Steam writes them (every text quoted, \\ and \" escaped), must read
// back the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "launchers/key_values.h"

namespace {

using quillbax::launchers::KeyValue;

void Quote(std::string_view text, std::string& out) {
  out += '"';
  for (const char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  out += '"';
}

// The entries as Steam's writer lays them out, without recursion.
std::string Written(const std::vector<KeyValue>& entries) {
  std::string out;
  // Each block being written and how far into its entries; a null block stands for "}".
  std::vector<std::pair<const std::vector<KeyValue>*, std::size_t>> open = {{&entries, 0}};
  while (!open.empty()) {
    auto& [block, next] = open.back();
    if (next == block->size()) {
      open.pop_back();
      if (!open.empty()) out += "}\n";
      continue;
    }
    const KeyValue& entry = (*block)[next++];
    Quote(entry.key, out);
    if (entry.block) {
      out += "\n{\n";
      open.push_back({&entry.children, 0});
    } else {
      out += "\t\t";
      Quote(entry.value, out);
      out += '\n';
    }
  }
  return out;
}

bool Same(const std::vector<KeyValue>& a, const std::vector<KeyValue>& b) {
  std::vector<std::pair<const std::vector<KeyValue>*, const std::vector<KeyValue>*>> left = {
      {&a, &b}};
  while (!left.empty()) {
    const auto [x, y] = left.back();
    left.pop_back();
    if (x->size() != y->size()) return false;
    for (std::size_t i = 0; i < x->size(); ++i) {
      const KeyValue& p = (*x)[i];
      const KeyValue& q = (*y)[i];
      if (p.key != q.key || p.value != q.value || p.block != q.block) return false;
      left.push_back({&p.children, &q.children});
    }
  }
  return true;
}

// The deepest block and the bytes of text (keys and values) kept, without recursion.
std::pair<int, std::size_t> Measure(const std::vector<KeyValue>& entries) {
  int deepest = 0;
  std::size_t text = 0;
  std::vector<std::pair<const std::vector<KeyValue>*, int>> left = {{&entries, 0}};
  while (!left.empty()) {
    const auto [block, depth] = left.back();
    left.pop_back();
    if (depth > deepest) deepest = depth;
    for (const KeyValue& entry : *block) {
      text += entry.key.size() + entry.value.size();
      if (entry.block) left.push_back({&entry.children, depth + 1});
      if (!entry.block && !entry.children.empty()) __builtin_trap();
    }
  }
  return {deepest, text};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::vector<KeyValue>> document = quillbax::launchers::ParseKeyValues(text);
  if (!document) return 0;

  const auto [depth, kept] = Measure(*document);
  if (depth > quillbax::launchers::kMaxKeyValuesDepth || kept > size) __builtin_trap();

  const std::optional<std::vector<KeyValue>> again =
      quillbax::launchers::ParseKeyValues(Written(*document));
  if (!again || !Same(*document, *again)) __builtin_trap();

  // As the Steam library search looks into it.
  if (!document->empty()) {
    for (const KeyValue& entry : document->front().children) {
      if (entry.block) (void)entry.Find("path");
    }
  }
  return 0;
}
