#include "patch/game_path.h"

namespace quillbax {

bool GamePath::Assign(std::u16string_view text) {
  return AssignUnits(text.size(), [text](std::size_t i) { return text[i]; });
}

namespace {

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

bool IsAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

}  // namespace

bool IsFullWindowsPath(std::u16string_view path) {
  if (path.size() >= 3 && IsAsciiLetter(path[0]) && path[1] == u':' && IsSeparator(path[2])) {
    return true;
  }
  // Two separators and then a name: a share, or the "\\?\" and "\\.\" device forms.
  return path.size() >= 3 && IsSeparator(path[0]) && IsSeparator(path[1]) && !IsSeparator(path[2]);
}

}  // namespace quillbax
