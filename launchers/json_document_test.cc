// JSON documents as nlohmann-json reads them, within their bounds.
#include "launchers/json_document.h"

#include <gtest/gtest.h>

#include <string>

#include "test/nested.h"

namespace quillbax::launchers {
namespace {

TEST(Json, ReadsStringsAndRefusesMalformedOrDeepDocuments) {
  const std::optional<nlohmann::json> document = ParseJson(
      "{\n  \"q\": {\n    \"winePrefix\": \"/home/u/\\u0418\\u0433\\u0440\\u044b\"\n  }\n}");
  ASSERT_TRUE(document);
  EXPECT_EQ(StringAt((*document)["q"], "winePrefix"), "/home/u/Игры");
  EXPECT_FALSE(StringAt((*document)["q"], "missing"));
  EXPECT_FALSE(StringAt(*document, "q"));  // an object, not a string

  EXPECT_TRUE(ParseJson(Nested(kMaxJsonDepth, "[", "]")));
  for (const std::string& refused :
       {Nested(kMaxJsonDepth + 1, "[", "]"), Nested(100000, "{\"a\":", "}", "0"),
        std::string("{\"a\": \"\xff\"}"), std::string("{\"a\": 1} trailing"), std::string(""),
        std::string("{\"a\": 1,}")}) {
    SCOPED_TRACE(refused.substr(0, 40));
    EXPECT_FALSE(ParseJson(refused));
  }
}

}  // namespace
}  // namespace quillbax::launchers
