// Steam's KeyValues, as Steam writes its library list, and what its reader refuses.
#include "launchers/key_values.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "test/nested.h"

namespace quillbax::launchers {
namespace {

TEST(KeyValues, ReadsSteamsLibraryList) {
  // As Steam writes it, with what its reader also takes: comments, bare words, conditions.
  const std::optional<std::vector<KeyValue>> document = ParseKeyValues(
      "// written by Steam\n"
      "\"libraryfolders\"\n{\n"
      "\t\"0\"\n\t{\n\t\t\"path\"\t\t\"/home/u/.local/share/Steam\"\n"
      "\t\t\"apps\"\n\t\t{\n\t\t\t\"228980\"\t\t\"123\"\n\t\t}\n\t}\n"
      "\t\"1\" { \"PATH\" \"/mnt/\\\"SSD\\\" \\\\ games\" [$LINUX] }\n"
      "\tcontentstatsid \"-42\"\n}\n");
  ASSERT_TRUE(document);
  ASSERT_EQ(document->size(), 1u);
  const KeyValue& folders = document->front();
  ASSERT_TRUE(folders.block);
  ASSERT_EQ(folders.children.size(), 3u);
  EXPECT_EQ(folders.children[0].Find("path")->value, "/home/u/.local/share/Steam");
  EXPECT_EQ(folders.children[1].Find("path")->value, "/mnt/\"SSD\" \\ games");
  EXPECT_EQ(folders.Find("CONTENTSTATSID")->value, "-42");
}

TEST(KeyValues, RefusesWhatDoesNotParse) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"unclosed quote", "\"a\" \"b"},
      {"unclosed block", "\"a\" { \"b\" \"c\""},
      {"stray close", "\"a\" \"b\" }"},
      {"key without value", "\"a\""},
      {"block as key", "{ \"a\" \"b\" }"},
      // Well formed but for its depth: one block more than the cap.
      {"nested too deep", Nested(kMaxKeyValuesDepth + 1, "\"k\" { ", "} ", "\"k\" \"v\" ")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ParseKeyValues(c.text));
  }
}

TEST(KeyValues, TakesALongLineAndDeepNestingUpToTheCap) {
  const std::string long_path(200000, 'p');
  const auto document =
      ParseKeyValues("\"libraryfolders\" { \"0\" { \"path\" \"" + long_path + "\" } }");
  ASSERT_TRUE(document);
  EXPECT_EQ(document->front().children[0].Find("path")->value, long_path);

  EXPECT_TRUE(ParseKeyValues(Nested(kMaxKeyValuesDepth, "\"k\" { ", "} ", "\"k\" \"v\" ")));
}

}  // namespace
}  // namespace quillbax::launchers
