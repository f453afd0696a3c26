#include "patch/game_path.h"
#include "patch/patcher.h"
#include "platform/target_file-posix.h"
#include "test/system_file.h"

namespace quillbax {

Outcome ApplyPatchToSystemFile(const std::filesystem::path& path) {
  GamePath game_path;
  game_path.Assign(path.u16string());
  PosixTargetFile file;
  return ApplyPatch(file, game_path);
}

}  // namespace quillbax
