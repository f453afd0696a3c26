#ifndef QUILLBAX_WINE_PREFIX_PREFIX_FILE_H_
#define QUILLBAX_WINE_PREFIX_PREFIX_FILE_H_

#include <optional>
#include <string>
#include <utility>

#include "platform/target_file-posix.h"
#include "wine_prefix/wine_path.h"

namespace quillbax {

// The game path is a Windows path inside the Wine prefix `prefix`, resolved as Wine would; the
// file is then opened and guarded as above.
class WineTargetFile final : public PosixTargetFile {
 public:
  explicit WineTargetFile(std::string prefix, Access access = Access::kReadWrite)
      : PosixTargetFile(access), prefix_(std::move(prefix)) {}

  bool Open(const GamePath& path) override;

  const std::string& prefix() const { return prefix_; }
  // The game path last given to Open.
  const std::u16string& game_path() const { return game_path_; }
  // Why the game path last given to Open led nowhere (a kUnresolved fault); nothing when it
  // led to a host path.
  std::optional<wine::PathRefusal> refusal() const { return refusal_; }

 private:
  std::string prefix_;
  std::u16string game_path_;
  std::optional<wine::PathRefusal> refusal_;
};

}  // namespace quillbax

#endif  // QUILLBAX_WINE_PREFIX_PREFIX_FILE_H_
