#include "platform/registry-posix.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace quillbax {
namespace {

// A hive is a few megabytes; far more than that is not one worth reading.
constexpr std::streamsize kMaxHiveSize = 256 << 20;

std::optional<std::string> ReadHive(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text;
  char chunk[1 << 16];
  while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
    text.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (static_cast<std::streamsize>(text.size()) > kMaxHiveSize) return std::nullopt;
  }
  if (in.bad()) return std::nullopt;
  return text;
}

}  // namespace

bool WinePrefixRegistry::OpenMachineKey(std::u16string_view key_path) {
  open_ = false;
  default_value_.reset();
  if (prefix_.empty()) return false;
  const std::optional<std::string> text = ReadHive(prefix_ + "/system.reg");
  if (!text) return false;
  wine::DefaultValueLookup lookup = wine::FindDefaultValue(*text, key_path);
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
