#include "platform/user_folders-posix.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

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

launchers::PrefixSources PrefixSourcesOfThisProcess(std::string named) {
  launchers::PrefixSources sources;
  sources.named = std::move(named);
  if (const char* prefix = std::getenv("WINEPREFIX"); prefix && *prefix) {
    sources.wine_prefix = prefix;
  }
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* user = getpwuid(getuid());
    home = user ? user->pw_dir : nullptr;
  }
  if (home && *home) {
    const std::string folder = home;
    sources.user_folders =
        launchers::UserFolders{folder, XdgFolder("XDG_DATA_HOME", folder, "/.local/share"),
                               XdgFolder("XDG_CONFIG_HOME", folder, "/.config"), Variable};
  }
  return sources;
}

}  // namespace quillbax
