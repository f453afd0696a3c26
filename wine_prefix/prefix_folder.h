#ifndef QUILLBAX_WINE_PREFIX_PREFIX_FOLDER_H_
#define QUILLBAX_WINE_PREFIX_PREFIX_FOLDER_H_

#include <string>
#include <variant>

namespace quillbax::wine {

// The Wine prefix that `path` (absolute) is, or is inside, as the kernel finds it: `path` is
// resolved first (links and "..", as realpath resolves them), then the nearest folder at or
// above what it resolves to that holds a system.reg is the prefix. A prefix, any folder inside
// one, a file in one (the game's own program file), or a link to any of them, all lead to it;
// ".../dosdevices/c:/Games" resolves to ".../drive_c/Games", inside its prefix. ".." leaves the
// folder a link leads to, never the link's own folder.
struct PrefixFolder {
  // The prefix, by the name `path` gives it where `path` resolves to the prefix itself and
  // holds no ".." (a link to a prefix keeps its name, as Wine's files are named through it:
  // "~/.steam/steam/..."); else the prefix as resolved.
  std::string folder;
  std::string resolved;  // `path` resolved
  // `path` resolves to a folder or a file inside the prefix, not to the prefix itself.
  bool inside = false;
};
// Nothing there at all: errno from resolving `path`.
struct NothingThere {
  int error;
};
// There, but neither a prefix nor inside one.
struct NotAPrefix {
  std::string resolved;  // `path` resolved
};
using PrefixLookup = std::variant<PrefixFolder, NothingThere, NotAPrefix>;
PrefixLookup FindPrefixFolder(const std::string& path);

}  // namespace quillbax::wine

#endif  // QUILLBAX_WINE_PREFIX_PREFIX_FOLDER_H_
