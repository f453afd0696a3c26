// Text from hives, settings files and folder names, on its way to a terminal.
#include "platform/terminal_text-posix.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/failure_reason-posix.h"
#include "platform/registry-posix.h"
#include "platform/target_file-posix.h"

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
      {"cut \xc2", "cut \xc2"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Shown(c.text), c.shown) << c.shown;
  }
}

// The reason line quotes the prefix's folder and the paths from its hive as they stand; no
// byte of them reaches the terminal as a control.
TEST(FailureReason, ShowsControlCharactersEscaped) {
  const std::string prefix = "/nonexistent/\x1b[31mred\nprefix";
  WinePrefixRegistry registry(prefix);
  WineTargetFile file(prefix);
  EXPECT_FALSE(registry.OpenMachineKey(u"Software\\Key"));
  const std::string reason = FailureReason(registry, file);
  EXPECT_NE(reason.find("/nonexistent/\\x1b[31mred\\x0aprefix/system.reg"), std::string::npos)
      << reason;
  for (const char c : reason) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << reason;
}

}  // namespace
}  // namespace quillbax
