#include "platform/user_folders-posix.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace quillbax {
namespace {

std::optional<std::string> Variable(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (!value) return std::nullopt;
  return std::string(value);
}

std::string XdgFolder(const char* variable, const std::string& home, const char* fallback) {
  const char* value = std::getenv(variable);
  if (value && value[0] == '/') return value;
  return home + fallback;
}

}  // namespace

std::optional<UserFolders> UserFoldersOfThisProcess() {
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* user = getpwuid(getuid());
    home = user ? user->pw_dir : nullptr;
  }
  if (!home || !*home) return std::nullopt;
  const std::string folder = home;
  return UserFolders{folder, XdgFolder("XDG_DATA_HOME", folder, "/.local/share"),
                     XdgFolder("XDG_CONFIG_HOME", folder, "/.config"), Variable};
}

std::optional<std::string> WinePrefixOfThisProcess() {
  const char* prefix = std::getenv("WINEPREFIX");
  if (!prefix || !*prefix) return std::nullopt;
  return std::string(prefix);
}

}  // namespace quillbax
