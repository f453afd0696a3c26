#include "wine_prefix/prefix_registry.h"

#include <algorithm>
#include <span>

#include "platform/file_reading-posix.h"

namespace quillbax {
bool WinePrefixRegistry::Refuse(Problem problem, int error) {
  fault_ = Fault{problem, error};
  return false;
}

bool WinePrefixRegistry::OpenMachineKey(std::u16string_view key_path) {
  open_ = false;
  default_value_.reset();
  fault_.reset();
  const std::string path = hive_path();
  // Registry links along the path send the lookup elsewhere, as they send Wine's, as many of
  // them one after another as Wine follows; a longer chain, or a loop, ends where Wine's does.
  std::u16string key(key_path);
  // Each link sends the lookup through the hive again: all the readings together read no more
  // than one may, so that a hive of many links takes no longer than one without.
  std::size_t left = wine::kMaxHiveSize;
  for (int hops = 0; hops <= wine::kMaxLinkHops; ++hops) {
    // Read in pieces to its end, whatever size fstat gave it (a file in /proc says 0, and
    // another program may be writing it), but no further than what is left of the bound.
    FileInPieces hive(path, left);
    if (hive.stop()) {
      if (hive.stop()->why == ReadStop::Why::kNotRegularFile) {
        return Refuse(Problem::kNotRegularFile);
      }
      return Refuse(Problem::kSystemError, hive.stop()->error);
    }
    wine::DefaultValueLookup lookup = wine::FindDefaultValue(
        [&hive](std::span<char> buffer) { return hive.Read(buffer); }, key, left);
    left -= static_cast<std::size_t>(hive.bytes_read());
    if (hive.stop() && hive.stop()->why == ReadStop::Why::kSystemError) {
      // Whatever the reader made of a hive it could not read to its end, the cause is the read.
      return Refuse(Problem::kSystemError, hive.stop()->error);
    }
    if (hive.stop() && hive.stop()->why == ReadStop::Why::kPastBound) {
      return Refuse(Problem::kTooLarge);
    }
    if (lookup.link) {
      key = std::move(*lookup.link);
      continue;
    }
    switch (lookup.status) {
      case wine::DefaultValueLookup::Status::kFound:
        open_ = true;
        default_value_ = std::move(lookup.value);
        return true;
      case wine::DefaultValueLookup::Status::kNoKey:
        return Refuse(Problem::kNotRegistered);
      case wine::DefaultValueLookup::Status::kMalformed:
        return Refuse(Problem::kNotARegistry);
      case wine::DefaultValueLookup::Status::kTooLarge:
        return Refuse(Problem::kTooLarge);
    }
  }
  return Refuse(Problem::kLinksInACircle);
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

}  // namespace quillbax
