#include "linux_program/file_digest.h"

#include <fcntl.h>
#include <nettle/sha2.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/handles-posix.h"

namespace quillbax {
namespace {

// The game file is 1.4 MB; a file of gigabytes registered in its place is not read whole.
constexpr off_t kMostDigested = 256 << 20;

}  // namespace

std::optional<std::string> Sha256OfFile(const std::string& path) {
  // O_NONBLOCK: a FIFO put in the game file's place does not stall --list.
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  struct stat info;
  if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      info.st_size > kMostDigested) {
    return std::nullopt;
  }
  sha256_ctx context;
  sha256_init(&context);
  std::array<std::uint8_t, 64 << 10> buffer;
  while (true) {
    const ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    sha256_update(&context, static_cast<std::size_t>(n), buffer.data());
  }
  std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest;
  sha256_digest(&context, digest.size(), digest.data());
  constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (const std::uint8_t byte : digest) {
    hex += kHex[byte >> 4];
    hex += kHex[byte & 0xF];
  }
  return hex;
}

}  // namespace quillbax
