// Names in a hive compared as Wine's server compares them: folded by Wine's case table, and key
// paths split at backslashes as Wine splits them.
#include "wine_prefix/hive_names.h"

#include <gtest/gtest.h>

#include <string>

namespace quillbax::wine {
namespace {

TEST(HiveNamesTest, FoldsByWineCaseTable) {
  struct Case {
    const char* name;
    char16_t unit, folded;
  };
  const Case cases[] = {
      {"ASCII capital", u'Q', u'q'},
      {"ASCII small", u'q', u'q'},
      {"backslash", u'\\', u'\\'},
      {"Latin-1 capital", u'É', u'é'},
      {"Cyrillic capital", u'Й', u'й'},
      {"Cyrillic Yo", u'Ё', u'ё'},
      // Left alone by Wine's table, though Unicode folds them.
      {"Kelvin sign", u'\x212A', u'\x212A'},
      {"capital I with dot", u'\x130', u'\x130'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Folded(c.unit), c.folded);
  }
}

TEST(HiveNamesTest, NormalisesPathsAsWineSplitsThem) {
  struct Case {
    const char* name;
    std::u16string path;
    std::u16string as_written, folded;
  };
  const Case cases[] = {
      {"plain", u"Software\\Quillbax", u"Software\\Quillbax", u"software\\quillbax"},
      {"separators repeated, leading and trailing", u"\\\\Software\\\\\\Q\\", u"Software\\Q",
       u"software\\q"},
      {"Cyrillic", u"Игры\\Квилл", u"Игры\\Квилл", u"игры\\квилл"},
      {"one name", u"Software", u"Software", u"software"},
      {"separators only", u"\\\\\\", u"", u""},
      {"empty", u"", u"", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Normalised(c.path, false), c.as_written);
    EXPECT_EQ(Normalised(c.path, true), c.folded);
  }
}

TEST(HiveNamesTest, SameNameWithoutRegardToCase) {
  EXPECT_TRUE(SameName(u"SymbolicLinkValue", u"symboliclinkvalue"));
  EXPECT_TRUE(SameName(u"SYMBOLICLINKVALUE", u"symboliclinkvalue"));
  EXPECT_TRUE(SameName(u"ИГРЫ", u"игры"));
  EXPECT_TRUE(SameName(u"", u""));
  EXPECT_FALSE(SameName(u"SymbolicLinkValue2", u"symboliclinkvalue"));
  EXPECT_FALSE(SameName(u"SymbolicLinkValu", u"symboliclinkvalue"));
  EXPECT_FALSE(SameName(u"SymbolicLinkValuf", u"symboliclinkvalue"));
  // `folded` is taken as it is: only `name` is folded.
  EXPECT_FALSE(SameName(u"a", u"A"));
}

TEST(HiveNamesTest, WithinAKeyOrBelowIt) {
  EXPECT_TRUE(Within(u"software\\q", u"software\\q"));
  EXPECT_TRUE(Within(u"software\\q\\sub", u"software\\q"));
  EXPECT_FALSE(Within(u"software\\quillbax", u"software\\q"));
  EXPECT_FALSE(Within(u"software", u"software\\q"));
  EXPECT_FALSE(Within(u"other\\q", u"software\\q"));
}

}  // namespace
}  // namespace quillbax::wine
