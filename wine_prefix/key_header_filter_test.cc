// Which key headers the lookup may pass over undecoded: only those that cannot name the key
// sought, an ancestor or a descendant of it, nor a link toward it.
#include "wine_prefix/key_header_filter.h"

#include <gtest/gtest.h>

#include <string>

namespace quillbax::wine {
namespace {

const std::u16string kKey = u"Software\\Microsoft\\App Paths\\quillbax.exe";

TEST(KeyHeaderFilterTest, TurnsAwayOnlyHeadersThatCannotNameTheKey) {
  struct Case {
    const char* name;
    std::string header;  // after its "["
    bool may;
  };
  const Case cases[] = {
      {"the key", R"(Software\\Microsoft\\App Paths\\quillbax.exe] 1797319837)", true},
      {"the key in other case", R"(SOFTWARE\\microsoft\\APP PATHS\\QuillBax.EXE] 1)", true},
      {"an ancestor", R"(Software\\Microsoft] 1)", true},
      {"an ancestor with a separator after it", R"(Software\\] 1)", true},
      {"a descendant", R"(Software\\Microsoft\\App Paths\\quillbax.exe\\Sub] 1)", true},
      {"the key, the rest of the hive after it",
       "Software\\\\Microsoft\\\\App Paths\\\\quillbax.exe] 1\n#time=1\n@=\"x\"\n", true},
      {"an escape that may stand for the key's character",
       R"(Software\\Microsoft\\App Paths\\quillbax\x2eexe] 1)", true},
      {"a separator escaped another way", R"(Software\x5cMicrosoft] 1)", true},
      // Wine drops a byte that is no UTF-8 it takes: "Micro\xffsoft" is "Microsoft".
      {"a byte Wine drops",
       "Software\\\\Micro\xff"
       "soft] 1",
       true},
      {"a cut-short UTF-8 sequence", "Software\\\\\xd0Microsoft] 1", true},
      {"cut short", R"(Software\\Micro)", true},
      {"nothing at hand yet", "", true},
      {"another key", R"(Software\\Classes\\.txt] 1)", false},
      {"a name that the key's starts with", R"(Software\\Microsoft\\App Paths\\quillbax.ex] 1)",
       false},
      {"a neighbour", R"(Software\\Microsoft\\App Paths\\quillbax.exf] 1)", false},
      {"another first name", R"(System\\Microsoft] 1)", false},
  };
  const KeyHeaderFilter filter(kKey);
  EXPECT_FALSE(filter.LetsAllThrough());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(filter.MayName(c.header), c.may);
    EXPECT_EQ(filter.MayMatter(c.header), c.may);
  }
}

// A header turned away is remembered, so that the next that starts alike is turned away at
// once: a header that differs from it earlier, and one that names a link added since, are not.
TEST(KeyHeaderFilterTest, RemembersWhatItTurnedAwayUntilALinkIsAdded) {
  KeyHeaderFilter filter(kKey);
  EXPECT_FALSE(filter.MayMatter(R"(Software\\Link\\quillbax.exe] 1)"));
  EXPECT_FALSE(filter.MayMatter(R"(Software\\Link\\other] 1)"));
  EXPECT_TRUE(filter.MayMatter(R"(Software\\Microsoft] 1)"));
  EXPECT_FALSE(filter.MayMatter(R"(Software\\Link\\quillbax.exe] 1)"));

  filter.AddLinkToKey(u"Software\\Link");
  EXPECT_TRUE(filter.MayMatter(R"(Software\\Link\\quillbax.exe] 1)"));
  EXPECT_TRUE(filter.MayMatter(R"(software\\LINK] 1)"));
  EXPECT_TRUE(filter.MayMatter(R"(Software] 1)"));
  EXPECT_FALSE(filter.MayMatter(R"(Software\\Other] 1)"));
  // MayName asks of the key alone.
  EXPECT_FALSE(filter.MayName(R"(Software\\Link\\quillbax.exe] 1)"));
  EXPECT_FALSE(filter.LetsAllThrough());
}

// Where a key or a link is written with escapes the filter does not know, and past a few links
// toward the key, every header is let through.
TEST(KeyHeaderFilterTest, LetsEveryHeaderThroughWhereItCannotTell) {
  const std::string other = R"(Software\\Classes\\.txt] 1)";
  {
    const KeyHeaderFilter filter(u"Software\\Игры\\quillbax.exe");
    EXPECT_TRUE(filter.LetsAllThrough());
    EXPECT_TRUE(filter.MayMatter(other));
  }
  {
    KeyHeaderFilter filter(kKey);
    filter.AddLinkToKey(u"Software\\Ссылка");
    EXPECT_TRUE(filter.LetsAllThrough());
    EXPECT_TRUE(filter.MayMatter(other));
  }
  {
    KeyHeaderFilter filter(kKey);
    for (int i = 0; i < 40; ++i) filter.AddLinkToKey(u"Software\\Same");
    EXPECT_FALSE(filter.LetsAllThrough()) << "one link added again and again counts once";
    EXPECT_FALSE(filter.MayMatter(other));
  }
  {
    KeyHeaderFilter filter(kKey);
    for (int i = 0; i < 32; ++i) {
      const std::string name = "Software\\Link" + std::to_string(i);
      filter.AddLinkToKey(std::u16string(name.begin(), name.end()));
    }
    EXPECT_FALSE(filter.LetsAllThrough());
    EXPECT_TRUE(filter.MayMatter(R"(Software\\Link31\\quillbax.exe] 1)"));
    EXPECT_FALSE(filter.MayMatter(other));
    filter.AddLinkToKey(u"Software\\Link32");
    EXPECT_TRUE(filter.LetsAllThrough());
    EXPECT_TRUE(filter.MayMatter(other));
  }
}

}  // namespace
}  // namespace quillbax::wine
