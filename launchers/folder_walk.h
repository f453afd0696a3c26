#ifndef QUILLBAX_LAUNCHERS_FOLDER_WALK_H_
#define QUILLBAX_LAUNCHERS_FOLDER_WALK_H_

#include <sys/stat.h>

#include <cstddef>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "launchers/prefix_search.h"
#include "platform/user_folders-posix.h"

namespace quillbax::launchers {

class FolderWalk;
// Reads one settings file's text and adds the places it names to `walk`.
using SettingsReader = void (*)(std::string_view text, FolderWalk& walk);

// The walk of one search through the folders: the places looked in, in order, and the
// prefixes found, each once by device and inode however many paths lead to it.
class FolderWalk {
 public:
  explicit FolderWalk(const UserFolders& folders) : folders_(folders) {}

  const UserFolders& folders() const { return folders_; }
  // The launcher the places looked in from now on are noted for.
  void SetLauncher(std::string_view launcher) { launcher_ = launcher; }

  // A folder a settings file names: "~" and "~/..." are the home folder; anything else that
  // is not an absolute path names nothing, nor does a path of PATH_MAX bytes or more, which
  // the system opens nothing by.
  std::optional<std::string> Folder(std::string_view named) const;

  // The same, with "$NAME" and "${NAME}" replaced by the environment variable's value first
  // (an unset one is left as it stands, as the shell's and Python's expansion leave it).
  // Expanding stops once the text is too long to be a path: a file of "$VAR$VAR..." could
  // otherwise make one of gigabytes.
  std::optional<std::string> FolderWithVariables(std::string_view named) const;

  // The folder a settings file names (Folder), with its $VARIABLES expanded first where
  // `variables` says so; nothing when it names none.
  std::optional<std::string> Named(const std::optional<std::string>& named,
                                   bool variables = false) const {
    if (!named) return std::nullopt;
    return variables ? FolderWithVariables(*named) : Folder(*named);
  }

  // Prefixes at `pattern` below `base` (see Expand).
  void AddPrefixes(const std::string& base, std::string_view pattern = "") {
    for (const std::string& folder : Expand(base, pattern)) AddPrefix(folder);
  }

  // Reads the settings files at `pattern` below `base` (see Expand) with `read`, while the
  // settings read so far are within kMaxSettingsRead.
  void ReadSettings(const std::string& base, std::string_view pattern, SettingsReader read);

  // Notes `place` as looked in, for the launcher set.
  void NoteLookedIn(std::string place) {
    looked_in_.push_back({std::string(launcher_), std::move(place)});
  }

  // Whether the folder `info` describes is met for the first time as a Steam library.
  bool FirstTimeAsLibrary(const struct stat& info) {
    return libraries_.insert(Identity(info)).second;
  }

  PrefixSearch Take() { return {std::move(prefixes_), std::move(looked_in_)}; }

 private:
  static std::pair<dev_t, ino_t> Identity(const struct stat& info) {
    return {info.st_dev, info.st_ino};
  }

  // The paths `pattern` names below `base`, noted as a place looked in: `base` itself for no
  // pattern; with one "*", each name in the folder there, the rest of the pattern after it
  // ("*", "*/pfx"), or, where the "*" is in the last name, each name ending as that name does
  // ("games/*.yml"). Only the pattern, this program's own, has wildcards: `base` may come from a
  // settings file and is taken as it stands.
  std::vector<std::string> Expand(const std::string& base, std::string_view pattern);

  // Takes `folder` if it is a prefix not taken yet, by whatever path.
  void AddPrefix(const std::string& folder);

  const UserFolders& folders_;
  std::string_view launcher_;
  std::set<std::pair<dev_t, ino_t>> seen_;
  std::set<std::pair<dev_t, ino_t>> libraries_;
  std::vector<FoundPrefix> prefixes_;
  std::vector<PlaceLookedIn> looked_in_;
  std::size_t settings_read_ = 0;  // bytes of settings files read
};

}  // namespace quillbax::launchers

#endif  // QUILLBAX_LAUNCHERS_FOLDER_WALK_H_
