#include "linux_desktop/line_breaking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "test/case_name.h"
#include "text/utf8.h"

namespace quillbax {
namespace {

using quillbax::PrintTo;

struct BreakCase {
  const char* name;
  std::string_view text;
  std::size_t width;
  std::string_view broken;
};

const BreakCase kBreakCases[] = {
    // Short enough: as it stands.
    {"Short", "no prefix was picked; nothing was changed", 60,
     "no prefix was picked; nothing was changed"},
    // Filled word by word; the space at each break goes.
    {"FilledAtSpaces", "the quick brown fox jumps over the lazy dog", 15,
     "the quick brown\nfox jumps over\nthe lazy dog"},
    // 15 Cyrillic letters are 30 bytes but 15 characters: one line.
    {"CountsCharactersNotBytes", "абвгд ежзий клмно прсту", 17, "абвгд ежзий клмно\nпрсту"},
    // Its own line breaks stay, and each line is filled by itself.
    {"KeepsItsLineBreaks", "one two three\n\nfour five six", 9, "one two\nthree\n\nfour five\nsix"},
    // A path that fits where it is stays there, the text after it beside it.
    {"PathThatFitsStays", "/home/p/.wine/system.reg: the game is not registered there", 40,
     "/home/p/.wine/system.reg: the game is\nnot registered there"},
    // A path that does not fit takes lines of its own, broken after its slashes; the text
    // after it starts on the next line.
    {"SteamPathOnLinesOfItsOwn",
     "the game is in the Wine prefix "
     "/home/player/.local/share/Steam/steamapps/compatdata/2741050/pfx (Steam)",
     60,
     "the game is in the Wine prefix\n"
     "/home/player/.local/share/Steam/steamapps/compatdata/\n"
     "2741050/pfx\n"
     "(Steam)"},
    // A game file in a Steam prefix with the longest reason, as the box shows it.
    {"ReadOnlySteamGame",
     "/home/player/.local/share/Steam/steamapps/compatdata/2741050/pfx/dosdevices/c:/Games/"
     "Quillbax/quillbax.exe: Read-only file system. If the game is on a Windows partition, "
     "Windows' Fast Startup or hibernation may have left it in use: shut Windows down fully",
     60,
     "/home/player/.local/share/Steam/steamapps/compatdata/\n"
     "2741050/pfx/dosdevices/c:/Games/Quillbax/quillbax.exe:\n"
     "Read-only file system. If the game is on a Windows\n"
     "partition, Windows' Fast Startup or hibernation may have\n"
     "left it in use: shut Windows down fully"},
    // The spaces inside a path are its own: not broken there.
    {"PathWithSpaces", "cannot open /home/p/Program Files/My Game/game.exe: gone", 30,
     "cannot open\n/home/p/Program Files/My Game/\ngame.exe:\ngone"},
    // A path ends at its colon, even where a word with a slash follows.
    {"PathEndsAtItsColon", "/x/game.exe: Input/output error: the disk may be failing", 30,
     "/x/game.exe: Input/output\nerror: the disk may be failing"},
    // A path in quotes, and one from the home.
    {"QuotedPath", "по пути «/очень/длинный/путь/к/игре» Wine не найдёт файл", 20,
     "по пути\n«/очень/длинный/\nпуть/к/игре»\nWine не найдёт файл"},
    {"PathFromTheHome", "see ~/.local/share/wineprefixes/quillbax now", 20,
     "see\n~/.local/share/\nwineprefixes/\nquillbax\nnow"},
    // What is still longer than a line is cut where the line ends.
    {"LongWordCut", "a abcdefghijklmnopqrstuvwxyz b", 10, "a\nabcdefghij\nklmnopqrst\nuvwxyz b"},
    {"LongPathPieceCut", "/tmp/abcdefghijklmnopqrstuvwxyz/x", 10,
     "/tmp/\nabcdefghij\nklmnopqrst\nuvwxyz/x"},
    // A byte that is no UTF-8 counts as one character, and stays.
    {"ByteThatIsNoUtf8", "ab\xff\xfe cd ef", 5, "ab\xff\xfe\ncd ef"},
    // Runs of spaces stay where no break takes them.
    {"SpacesKeptWithinALine", "a  b   c", 20, "a  b   c"},
};

class BreakLinesTest : public testing::TestWithParam<BreakCase> {};

TEST_P(BreakLinesTest, BreaksAsAPlayerReadsIt) {
  const BreakCase& c = GetParam();
  const std::string broken = BreakLines(c.text, c.width);
  EXPECT_EQ(broken, c.broken);
  // Every line within the width, counted in characters.
  for (std::size_t start = 0; start <= broken.size();) {
    const std::size_t end = std::min(broken.find('\n', start), broken.size());
    std::size_t characters = 0;
    for (std::size_t pos = start; pos < end; ++characters) {
      const std::size_t at = pos;
      if (!DecodeUtf8(std::string_view(broken).substr(0, end), pos)) pos = at + 1;
    }
    EXPECT_LE(characters, c.width) << broken.substr(start, end - start);
    start = end + 1;
  }
  // Nothing but spaces taken and line breaks added.
  const auto letters = [](std::string_view text) {
    std::string kept(text);
    std::erase_if(kept, [](char ch) { return ch == ' ' || ch == '\n'; });
    return kept;
  };
  EXPECT_EQ(letters(broken), letters(c.text));
}

INSTANTIATE_TEST_SUITE_P(Cases, BreakLinesTest, testing::ValuesIn(kBreakCases), CaseName());

}  // namespace
}  // namespace quillbax
