#include "platform/registry-posix.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/handles-posix.h"

namespace quillbax {

bool WinePrefixRegistry::OpenMachineKey(std::u16string_view key_path) {
  open_ = false;
  default_value_.reset();
  if (prefix_.empty()) return false;
  const std::string path = prefix_ + "/system.reg";
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  struct stat info;
  if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  // Read in pieces into one small buffer: the hive is megabytes, and reading it is most of what
  // this program does.
  const wine::ReadMore read = [&fd](std::span<char> buffer) -> std::ptrdiff_t {
    while (true) {
      const ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
      if (n >= 0 || errno != EINTR) return n;
    }
  };
  wine::DefaultValueLookup lookup = wine::FindDefaultValue(read, key_path);
  if (lookup.status != wine::DefaultValueLookup::Status::kFound) return false;
  open_ = true;
  default_value_ = std::move(lookup.value);
  return true;
}

Registry::Value WinePrefixRegistry::ReadDefaultValue(std::span<std::byte> buffer) {
  if (!open_) return {};
  if (!default_value_) return {ReadStatus::kMissing, 0, 0};
  const std::vector<std::byte>& data = default_value_->data;
  if (default_value_->too_large || data.size() > buffer.size()) {
    return {ReadStatus::kTooLarge, default_value_->type, data.size()};
  }
  std::copy(data.begin(), data.end(), buffer.begin());
  return {ReadStatus::kRead, default_value_->type, data.size()};
}

std::optional<std::string> WinePrefix() {
  if (const char* prefix = std::getenv("WINEPREFIX"); prefix && *prefix) {
    if (prefix[0] != '/') return std::nullopt;
    return std::string(prefix);
  }
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* user = getpwuid(getuid());
    home = user ? user->pw_dir : nullptr;
  }
  if (!home || !*home) return std::nullopt;
  return std::string(home) + "/.wine";
}

}  // namespace quillbax
