#ifndef QUILLBAX_LINUX_PROGRAM_FILE_DIGEST_H_
#define QUILLBAX_LINUX_PROGRAM_FILE_DIGEST_H_

#include <optional>
#include <string>

namespace quillbax {

// The SHA-256 of the regular file at `path`, in lower-case hex, as sha256sum prints it: what
// identifies a player's game file in a report. Nothing where it cannot be read to its end, or
// is larger than any game file (256 MiB).
std::optional<std::string> Sha256OfFile(const std::string& path);

}  // namespace quillbax

#endif  // QUILLBAX_LINUX_PROGRAM_FILE_DIGEST_H_
