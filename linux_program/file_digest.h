#ifndef QUILLBAX_LINUX_PROGRAM_FILE_DIGEST_H_
#define QUILLBAX_LINUX_PROGRAM_FILE_DIGEST_H_

#include <cstdint>
#include <optional>
#include <string>

namespace quillbax {

// More than any game file (the game's is 1.4 MB): a file of gigabytes registered in its place
// is not read whole.
inline constexpr std::uint64_t kMostDigested = std::uint64_t{256} << 20;

// The SHA-256 of the regular file at `path`, in lower-case hex, as sha256sum prints it: what
// identifies a player's game file in a report. Nothing where it cannot be read to its end, or
// holds more than `most` bytes: by its size, or by what is read of it (a file whose size says
// less, as those in /proc do, or one that grows while it is read).
std::optional<std::string> Sha256OfFile(const std::string& path,
                                        std::uint64_t most = kMostDigested);

}  // namespace quillbax

#endif  // QUILLBAX_LINUX_PROGRAM_FILE_DIGEST_H_
