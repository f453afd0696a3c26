#include "wine_prefix/prefix_registry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/handles-posix.h"

namespace quillbax {
namespace {

// `key` in the hive open as `fd`, read in pieces to its end, whatever size fstat gave it (a
// file in /proc says 0, and another program may be writing it), but no further than `left`
// bytes, less what is read. A read that fails leaves its errno in `error`.
wine::DefaultValueLookup Lookup(int fd, std::u16string_view key, std::size_t& left, int& error) {
  const std::size_t most = left;
  const wine::ReadMore read = [fd, &left, &error](std::span<char> buffer) -> std::ptrdiff_t {
    while (true) {
      const ssize_t n = ::read(fd, buffer.data(), buffer.size());
      if (n > 0) left -= std::min(left, static_cast<std::size_t>(n));
      if (n >= 0 || errno != EINTR) {
        if (n < 0) error = errno;
        return n;
      }
    }
  };
  return wine::FindDefaultValue(read, key, most);
}

}  // namespace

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
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    struct stat info;
    if (!fd.valid() || ::fstat(fd.get(), &info) != 0) return Refuse(Problem::kSystemError, errno);
    if (!S_ISREG(info.st_mode)) {
      return Refuse(Problem::kNotRegularFile);
    }
    int read_error = 0;
    wine::DefaultValueLookup lookup = Lookup(fd.get(), key, left, read_error);
    if (read_error != 0) {
      // Whatever the reader made of a hive it could not read to its end, the cause is the read.
      return Refuse(Problem::kSystemError, read_error);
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
