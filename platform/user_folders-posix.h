#ifndef QUILLBAX_PLATFORM_USER_FOLDERS_POSIX_H_
#define QUILLBAX_PLATFORM_USER_FOLDERS_POSIX_H_

#include <functional>
#include <optional>
#include <string>

namespace quillbax {

// The folders a user's programs keep their files in.
struct UserFolders {
  std::string home;
  std::string data_home;    // $XDG_DATA_HOME where it is an absolute path, else ~/.local/share
  std::string config_home;  // $XDG_CONFIG_HOME where it is an absolute path, else ~/.config
  // An environment variable's value, for settings that name folders by them; nothing when
  // unset.
  std::function<std::optional<std::string>(const std::string&)> variable;
};

// This process's user folders: below $HOME, else the user database's home folder;
// $XDG_DATA_HOME and $XDG_CONFIG_HOME where they are absolute paths (others are invalid, and
// ignored as the XDG rules say), else their defaults below the home folder. Nothing where
// there is no home folder.
std::optional<UserFolders> UserFoldersOfThisProcess();

// $WINEPREFIX, where it is set and not empty.
std::optional<std::string> WinePrefixOfThisProcess();

}  // namespace quillbax

#endif  // QUILLBAX_PLATFORM_USER_FOLDERS_POSIX_H_
