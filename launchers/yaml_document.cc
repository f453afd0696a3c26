#include "launchers/yaml_document.h"

#include <yaml.h>

#include <memory>

namespace quillbax::launchers {
namespace {

struct ParserDeleter {
  void operator()(yaml_parser_t* parser) const {
    yaml_parser_delete(parser);
    delete parser;
  }
};
struct Event {
  yaml_event_t event;
  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  ~Event() { yaml_event_delete(&event); }
};

std::string ScalarText(const yaml_event_t& event) {
  return std::string(reinterpret_cast<const char*>(event.data.scalar.value),
                     event.data.scalar.length);
}

}  // namespace

const YamlNode* YamlNode::Find(std::string_view entry) const {
  if (kind != Kind::kMapping) return nullptr;
  // A key given twice: the last one counts, as for PyYAML, which launchers read with.
  const YamlNode* found = nullptr;
  for (const YamlNode& child : children) {
    if (child.key == entry) found = &child;
  }
  return found;
}

std::optional<std::string> YamlNode::ScalarAt(std::initializer_list<std::string_view> path) const {
  const YamlNode* node = this;
  for (const std::string_view entry : path) {
    node = node->Find(entry);
    if (!node) return std::nullopt;
  }
  if (node->kind != Kind::kScalar || node->null) return std::nullopt;
  return node->scalar;
}

std::optional<YamlNode> ParseYaml(std::string_view text) {
  auto parser = std::make_unique<yaml_parser_t>();
  if (!yaml_parser_initialize(parser.get())) return std::nullopt;
  const std::unique_ptr<yaml_parser_t, ParserDeleter> owned(parser.release());
  yaml_parser_set_input_string(owned.get(), reinterpret_cast<const unsigned char*>(text.data()),
                               text.size());

  // The collections being filled, outermost first. Built without recursion, so that no input
  // can exhaust the stack.
  struct Frame {
    YamlNode node;
    std::optional<std::string> pending_key;  // a mapping's key read, its value still to come
    bool is_key = false;                     // this collection is itself a mapping's key
  };
  std::vector<Frame> open;
  std::optional<YamlNode> document;

  // Puts a finished node into the collection that holds it, or makes it the document. A
  // mapping's key that is no scalar names nothing a launcher writes: it counts as "".
  const auto place = [&](YamlNode node, bool is_key) {
    if (open.empty()) {
      if (!document) document = std::move(node);
      return;
    }
    Frame& holder = open.back();
    if (is_key) {
      holder.pending_key = node.kind == YamlNode::Kind::kScalar ? node.scalar : std::string();
      return;
    }
    holder.node.children.push_back(std::move(node));
  };
  // Whether the next node in the innermost collection is a mapping's key; if not, the key it
  // is the value of moves onto it.
  const auto next_is_key = [&](YamlNode& node) {
    if (open.empty() || open.back().node.kind != YamlNode::Kind::kMapping) return false;
    if (!open.back().pending_key) return true;
    node.key = std::move(*open.back().pending_key);
    open.back().pending_key.reset();
    return false;
  };

  while (true) {
    Event event;
    if (!yaml_parser_parse(owned.get(), &event.event)) return std::nullopt;
    switch (event.event.type) {
      case YAML_SCALAR_EVENT:
      case YAML_ALIAS_EVENT: {
        YamlNode node;
        if (event.event.type == YAML_SCALAR_EVENT) {
          node.scalar = ScalarText(event.event);
          node.null = event.event.data.scalar.style == YAML_PLAIN_SCALAR_STYLE &&
                      (node.scalar.empty() || node.scalar == "~" || node.scalar == "null" ||
                       node.scalar == "Null" || node.scalar == "NULL");
        }
        const bool is_key = next_is_key(node);
        place(std::move(node), is_key);
        break;
      }
      case YAML_SEQUENCE_START_EVENT:
      case YAML_MAPPING_START_EVENT: {
        if (open.size() >= kMaxYamlDepth) return std::nullopt;
        Frame frame;
        frame.node.kind = event.event.type == YAML_MAPPING_START_EVENT ? YamlNode::Kind::kMapping
                                                                       : YamlNode::Kind::kSequence;
        frame.is_key = next_is_key(frame.node);
        open.push_back(std::move(frame));
        break;
      }
      case YAML_SEQUENCE_END_EVENT:
      case YAML_MAPPING_END_EVENT: {
        Frame frame = std::move(open.back());
        open.pop_back();
        place(std::move(frame.node), frame.is_key);
        break;
      }
      case YAML_DOCUMENT_END_EVENT:
      case YAML_STREAM_END_EVENT:
        return document ? std::move(document) : YamlNode();
      default:  // the stream's and the document's start
        break;
    }
  }
}

}  // namespace quillbax::launchers
