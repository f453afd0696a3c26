// Text from hives, settings files and folder names, on its way to a terminal.
#include "linux_texts/terminal_text.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace quillbax {
namespace {

using namespace std::string_literals;

TEST(Shown, EscapesControlCharactersAndNothingElse) {
  const struct {
    std::string text, shown;
  } cases[] = {
      {"C:\\Games\\quillbax.exe", "C:\\Games\\quillbax.exe"},
      {"/home/игрок/Игры", "/home/игрок/Игры"},    // UTF-8 stays readable
      {"a\x1b[2Jb", "a\\x1b[2Jb"},                 // erase the screen
      {"\x1b]0;title\x07", "\\x1b]0;title\\x07"},  // retitle the window
      {"line\nfeed\rreturn\ttab", "line\\x0afeed\\x0dreturn\\x09tab"},
      {"nul\0byte"s, "nul\\x00byte"},
      {"del\x7f", "del\\x7f"},
      {"csi\xc2\x9b"
       "31m",
       "csi\\xc2\\x9b31m"},                                  // U+009B, the 8-bit control introducer
      {"\xc2\xa0nbsp \xc2\x80", "\xc2\xa0nbsp \\xc2\\x80"},  // U+00A0 is no control
      {"cut \xc2", "cut \\xc2"},                             // a character cut short
      {"8-bit csi \x9b"
       "2J",
       "8-bit csi \\x9b2J"},                               // C1 as one byte: no UTF-8
      {"\xff\xfe", "\\xff\\xfe"},                          // never in UTF-8
      {"\xc0\xaf", "\\xc0\\xaf"},                          // "/" in an overlong form
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},                 // a surrogate
      {"\xe2\x82\xac\xe2\x82", "\xe2\x82\xac\\xe2\\x82"},  // whole euro sign, then half
      {"\xc3"
       "A",
       "\\xc3A"},  // a byte that starts no character
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Shown(c.text), c.shown) << c.shown;
  }
}

// What `shell` makes of "printf %s <word>": the bytes the word stands for there.
std::string ReadBack(const char* shell, const std::string& word) {
  // Named for this process: the same tests of another build may be running beside it.
  const std::string script =
      ::testing::TempDir() + "/shell_word." + std::to_string(::getpid()) + ".sh";
  std::ofstream(script, std::ios::binary) << "printf %s " << word << "\n";
  FILE* out = ::popen((std::string(shell) + " " + script).c_str(), "r");
  std::string bytes;
  if (!out) {
    std::remove(script.c_str());
    return "(not run)";
  }
  char buffer[256];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) bytes.append(buffer, n);
  ::pclose(out);
  std::remove(script.c_str());
  return bytes;
}

// A suggested command names the very folder it was made for when pasted into a shell, and shows
// nothing a terminal would take for a control.
TEST(ShellWord, ReadsBackAsTheSameBytes) {
  const std::string words[] = {
      "/home/player/Games/quillbax",
      "/home/игрок/Игры/Квилл Шоу",
      "/home/player/it's here",
      "/home/player/two\\nlines",  // a backslash and an n, not a line feed
      "/home/player/two\\x0alines\\",
      "/home/player/two\nlines",
      "/home/player/\n"
      "ab",  // hex digits after an escaped byte
      "/home/player/\x1b[31mred",
      "/home/player/\x9b"
      "31m and 'quotes'",
      "/home/player/\xff\xfe bytes",
      "/home/player/$HOME `id` $(id) ! * ? ~ {a,b} \"quoted\" #",
      "/home/player/\\xc2\\x9b",
      "/home/player/\xc2\x9b",
      "/home/player/Café",
  };
  for (const Charset charset : {Charset::kUtf8, Charset::kKoi8R, Charset::kKoi8U, Charset::kCp1251,
                                Charset::kIso8859_5, Charset::kLatin1, Charset::kOther}) {
    for (const std::string& text : words) {
      const std::string word = ShellWord(text, charset);
      SCOPED_TRACE(Shown(text) + " as " + word + " in set " +
                   std::to_string(static_cast<int>(charset)));
      EXPECT_EQ(Shown(word), word);
      if (charset != Charset::kUtf8) {
        // Shown as the same bytes in any set, and so pasted back as them.
        EXPECT_EQ(FromUtf8(word, Charset::kOther), word);
      }
      EXPECT_EQ(ReadBack("bash", word), text);
      if (::access("/bin/zsh", X_OK) == 0) {
        EXPECT_EQ(ReadBack("zsh", word), text);
      }
    }
  }
  EXPECT_EQ(ShellWord("/home/player/Café", Charset::kUtf8), "'/home/player/Café'");
  EXPECT_EQ(ShellWord("/home/player/Café", Charset::kKoi8R), "$'/home/player/Caf\\xc3\\xa9'");
}

}  // namespace
}  // namespace quillbax
