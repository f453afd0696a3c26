#ifndef QUILLBAX_WINE_PREFIX_PREFIX_FOLDER_H_
#define QUILLBAX_WINE_PREFIX_PREFIX_FOLDER_H_

#include <string>
#include <variant>

namespace quillbax::wine {

// The Wine prefix that `path` (absolute) is, or is inside: the nearest folder at or above it,
// taken as written (links are not resolved, so ".../dosdevices/c:/Games" leads back to its
// prefix), that holds a system.reg. A prefix, any folder inside one, or a file in one (the
// game's own program file) all lead to it.
struct PrefixFolder {
  std::string folder;
};
// Nothing there at all: errno from looking at `path` itself.
struct NothingThere {
  int error;
};
// There, but neither a prefix nor inside one.
struct NotAPrefix {};
using PrefixLookup = std::variant<PrefixFolder, NothingThere, NotAPrefix>;
PrefixLookup FindPrefixFolder(const std::string& path);

}  // namespace quillbax::wine

#endif  // QUILLBAX_WINE_PREFIX_PREFIX_FOLDER_H_
