/*
 * Turns a game path into a host path through the prefix, and opens that.
 */
#include "wine_prefix/prefix_file.h"

#include "patch/game_path.h"

namespace quillbax {

bool WineTargetFile::Open(const GamePath& path) {
  game_path_ = path.view();
  wine::PathRefusal why = wine::PathRefusal::kNoPrefix;
  const std::optional<std::string> host = wine::ResolveWinePath(prefix_, path.view(), &why);
  if (!host) {
    refusal_ = why;
    return Refuse(Problem::kUnresolved);
  }
  // A refusal left by an earlier Open would otherwise outlive this success.
  refusal_.reset();
  return OpenHostPath(*host);
}

}  // namespace quillbax
