// YAML documents as libyaml reads them, within their bounds.
#include "launchers/yaml_document.h"

#include <gtest/gtest.h>

#include <string>

#include "test/nested.h"

namespace quillbax::launchers {
namespace {

TEST(Yaml, ReadsMappingsScalarsAndSequences) {
  // Double-quoted with escapes, continued onto the next line; a plain scalar folded at a space.
  const std::optional<YamlNode> document = ParseYaml(
      "game:\n"
      "  exe: C:\\quillbax.exe\n"
      "  prefix: \"/home/u/\\u0418\\u0433\\u0440\\u044B/very long \\\n"
      "    name\"\n"
      "  args:\n  - a\n  - b\n"
      "system: {}\n"
      "folded: one\n  two\n"
      "game2: &anchor {prefix: /x}\n"
      "alias: *anchor\n"
      "Path: /first\n"
      "Path: /second\n"
      "none: ~\n"
      "tilde: '~'\n");
  ASSERT_TRUE(document);
  EXPECT_EQ(document->ScalarAt({"game", "prefix"}), "/home/u/Игры/very long name");
  EXPECT_EQ(document->ScalarAt({"folded"}), "one two");
  EXPECT_EQ(document->Find("game")->Find("args")->children.size(), 2u);
  EXPECT_FALSE(document->ScalarAt({"game"}));             // a mapping, not a scalar
  EXPECT_FALSE(document->ScalarAt({"game", "missing"}));  // no such key
  EXPECT_EQ(document->ScalarAt({"alias"}), "");           // aliases are not expanded
  EXPECT_EQ(document->ScalarAt({"Path"}), "/second");     // a repeated key: the last counts
}

TEST(Yaml, RefusesWhatDoesNotParseOrNestsTooDeep) {
  EXPECT_FALSE(ParseYaml("game: [unclosed\n"));
  EXPECT_FALSE(ParseYaml("\"unclosed\n"));
  EXPECT_FALSE(ParseYaml(Nested(kMaxYamlDepth + 1, "[", "]")));
  EXPECT_TRUE(ParseYaml(Nested(kMaxYamlDepth, "[", "]")));
  EXPECT_FALSE(ParseYaml(std::string("a: \xff\xfe\n", 7)));  // not UTF-8
  // Anchors cannot make a small file large: an alias stays one empty scalar.
  std::string laughs = "a: &a [x, x, x, x, x, x, x, x, x, x]\n";
  for (char c = 'b'; c <= 'j'; ++c) {
    const char previous = static_cast<char>(c - 1);
    laughs += std::string(1, c) + ": &" + c + " [*" + previous + ", *" + previous + ", *" +
              previous + ", *" + previous + "]\n";
  }
  const std::optional<YamlNode> document = ParseYaml(laughs);
  ASSERT_TRUE(document);
  EXPECT_EQ(document->Find("j")->children.size(), 4u);
  EXPECT_TRUE(document->Find("j")->children[0].children.empty());
}

}  // namespace
}  // namespace quillbax::launchers
