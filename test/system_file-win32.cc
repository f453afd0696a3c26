#include "patch/game_path.h"
#include "patch/patcher.h"
#include "platform/target_file-win32.h"
#include "test/system_file.h"

namespace quillbax {

Outcome ApplyPatchToSystemFile(const std::filesystem::path& path) {
  GamePath game_path;
  game_path.Assign(path.u16string());
  Win32TargetFile file;
  return ApplyPatch(file, game_path);
}

}  // namespace quillbax
