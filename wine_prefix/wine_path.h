#ifndef QUILLBAX_WINE_PREFIX_WINE_PATH_H_
#define QUILLBAX_WINE_PREFIX_WINE_PATH_H_

#include <optional>
#include <string>
#include <string_view>

namespace quillbax::wine {

// The host path (UTF-8) that Wine in `prefix` would open for the Windows path `path`: the drive
// letter through the prefix's dosdevices/<letter>: link, "\" and "/" as separators, "." and ".."
// folded, and each component that does not exist as written matched without regard to case.
// Nothing for a path Wine cannot resolve: no drive letter (relative, UNC), a drive the prefix
// does not have, a character no Windows file name may hold, or text that is not valid UTF-16.
// A component that matches nothing is kept as written, so that opening it fails as "missing".
std::optional<std::string> ResolveWinePath(const std::string& prefix, std::u16string_view path);

}  // namespace quillbax::wine

#endif  // QUILLBAX_WINE_PREFIX_WINE_PATH_H_
