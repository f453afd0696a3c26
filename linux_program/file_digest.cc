#include "linux_program/file_digest.h"

#include <nettle/sha2.h>

#include <array>
#include <span>

#include "platform/file_reading-posix.h"

namespace quillbax {
std::optional<std::string> Sha256OfFile(const std::string& path, std::uint64_t most) {
  sha256_ctx context;
  sha256_init(&context);
  const ReadStop stop = ReadFileInPieces(path, most, [&context](std::span<const char> piece) {
    sha256_update(&context, piece.size(), reinterpret_cast<const std::uint8_t*>(piece.data()));
  });
  if (stop.why != ReadStop::Why::kDone) return std::nullopt;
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
