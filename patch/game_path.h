#ifndef QUILLBAX_PATCH_GAME_PATH_H_
#define QUILLBAX_PATCH_GAME_PATH_H_

#include <array>
#include <cstddef>
#include <string_view>

namespace quillbax {

// The game's program file as its registration names it: UTF-16, as stored, never unquoted or
// expanded. Always followed by a zero character, so c_str() can go straight to the system.
class GamePath {
 public:
  // The longest path Windows accepts, in UTF-16 units.
  static constexpr std::size_t kMaxChars = 32767;

  // Empty. The storage past the terminator is left uninitialised: 64 KiB not worth zeroing.
  GamePath() { chars_[0] = u'\0'; }

  // Fails, leaving the path empty, when the text is longer than kMaxChars.
  bool Assign(std::u16string_view text);

  // Assign() for text that is not stored as char16_t: `unit_at(i)` gives its i-th unit.
  template <typename UnitAt>
  bool AssignUnits(std::size_t count, UnitAt unit_at) {
    if (count > kMaxChars) {
      Assign(u"");
      return false;
    }
    for (std::size_t i = 0; i < count; ++i) chars_[i] = unit_at(i);
    chars_[count] = u'\0';
    size_ = count;
    return true;
  }

  std::u16string_view view() const { return {chars_.data(), size_}; }
  const char16_t* c_str() const { return chars_.data(); }
  bool empty() const { return size_ == 0; }

 private:
  std::array<char16_t, kMaxChars + 1> chars_;
  std::size_t size_ = 0;
};

// Whether `path` names the same file whatever the current folder is: a drive and its root
// ("C:\...", "C:/..."), a network share ("\\server\share\..."), or a device path ("\\?\..."
// or "\\.\..."). An App Paths value is always such a path; a relative one ("quillbax.exe",
// "Games\q.exe", "\Games\q.exe", "C:q.exe") would be looked up against the current folder,
// which for an elevated program is the system folder.
bool IsFullWindowsPath(std::u16string_view path);

}  // namespace quillbax

#endif  // QUILLBAX_PATCH_GAME_PATH_H_
