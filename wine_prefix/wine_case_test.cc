// Wine's own case folding, by the table taken from Wine (wine_judged checks every unit of it
// against the installed Wine): where it agrees with Unicode, and where it leaves a unit alone.
#include "wine_prefix/wine_case.h"

#include <gtest/gtest.h>

namespace quillbax::wine {
namespace {

TEST(WineCaseTest, FoldsAsWineNtdllDoes) {
  struct Case {
    const char* name;
    char16_t unit, upper, lower;
  };
  const Case cases[] = {
      {"ASCII capital", u'Q', u'Q', u'q'},
      {"ASCII small", u'q', u'Q', u'q'},
      {"ASCII digit", u'7', u'7', u'7'},
      {"Latin-1", u'é', u'É', u'é'},
      {"y with diaeresis, whose capital is outside Latin-1", u'ÿ', u'Ÿ', u'ÿ'},
      {"Cyrillic capital", u'Й', u'Й', u'й'},
      {"Cyrillic small yo", u'ё', u'Ё', u'ё'},
      {"Greek sigma", u'σ', u'Σ', u'σ'},
      // Left alone, though Unicode maps them.
      {"final sigma", u'ς', u'ς', u'ς'},
      {"sharp s", u'ß', u'ß', u'ß'},
      {"capital I with dot", u'\x130', u'\x130', u'\x130'},
      {"dotless i", u'\x131', u'\x131', u'\x131'},
      {"Kelvin sign", u'\x212A', u'\x212A', u'\x212A'},
      {"long s", u'\x17F', u'\x17F', u'\x17F'},
      // The table's first and last rows, units before and after them, and a surrogate.
      {"the first row", u'A', u'A', u'a'},
      {"the last row, fullwidth z", u'\xFF5A', u'\xFF3A', u'\xFF5A'},
      {"unit 0", u'\0', u'\0', u'\0'},
      {"last unit", u'\xFFFF', u'\xFFFF', u'\xFFFF'},
      {"surrogate", u'\xD800', u'\xD800', u'\xD800'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WineUpper(c.unit), c.upper);
    EXPECT_EQ(WineLower(c.unit), c.lower);
  }
}

}  // namespace
}  // namespace quillbax::wine
