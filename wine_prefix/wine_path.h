#ifndef QUILLBAX_WINE_PREFIX_WINE_PATH_H_
#define QUILLBAX_WINE_PREFIX_WINE_PATH_H_

#include <optional>
#include <string>
#include <string_view>

namespace quillbax::wine {

// The host path (UTF-8) of the file that Wine in `prefix` opens for the Windows path `path`:
// "C:\..." and its "\\.\C:\..." form normalised as Windows normalises them ("\" and "/"
// alike, "." and ".." folded, trailing dots and spaces dropped), "\\?\C:\..." and
// "\??\C:\..." taken as they are; the drive through the prefix's dosdevices/<letter>: link;
// each name that no entry has exactly matched as Wine matches it: in Wine's own case folding
// (WineUpper), or by the 8.3 short name Wine makes up for a long one.
// A name that matches nothing is kept as written, so that opening it fails as "missing".
// Nothing, with the reason in `why`, for a path Wine cannot resolve (no drive letter, a drive
// the prefix lacks, a character no name may hold, text that is not valid UTF-16), and for a
// name that several entries match: Wine takes whichever the folder lists first, which nothing
// here can foresee, and a file Wine would not run must never be patched.
enum class PathRefusal {
  kNoPrefix,          // no Wine prefix
  kNoDrive,           // not a full path with a drive letter
  kMissingDrive,      // a drive the prefix does not have
  kNamesNoFile,       // a form of path that names no file
  kInvalidCharacter,  // a character no file name may hold
  kNotUnicode,        // text that is not valid Unicode
  kAmbiguousCase,     // several names that differ only in case, of which Wine may run any
};
std::optional<std::string> ResolveWinePath(const std::string& prefix, std::u16string_view path,
                                           PathRefusal* why = nullptr);

// The 8.3 name by which Wine also finds the file named `name`: `name` itself where it already
// has that form, else the one Wine makes up from it.
std::u16string WineShortName(std::u16string_view name);

}  // namespace quillbax::wine

#endif  // QUILLBAX_WINE_PREFIX_WINE_PATH_H_
