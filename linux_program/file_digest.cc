#include "linux_program/file_digest.h"

#include <fcntl.h>
#include <nettle/sha2.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/handles-posix.h"

namespace quillbax {
std::optional<std::string> Sha256OfFile(const std::string& path, std::uint64_t most) {
  // O_NONBLOCK: a FIFO put in the game file's place does not stall --list.
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  struct stat info;
  if (!fd.valid() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<std::uint64_t>(info.st_size) > most) {
    return std::nullopt;
  }
  sha256_ctx context;
  sha256_init(&context);
  std::array<std::uint8_t, 64 << 10> buffer;
  for (std::uint64_t read = 0;;) {
    const ssize_t n = ::read(fd.get(), buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return std::nullopt;
    if (n == 0) break;
    read += static_cast<std::uint64_t>(n);
    if (read > most) return std::nullopt;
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
