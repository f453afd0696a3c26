#ifndef QUILLBAX_PATCH_PATCHER_H_
#define QUILLBAX_PATCH_PATCHER_H_

#include "patch/game_path.h"
#include "patch/outcome.h"
#include "patch/target_file.h"

namespace quillbax {

// Writes the payload at every offset of the patch table into the file at `path`, after checking
// that the file is long enough and is a Windows executable; nothing is written unless both
// checks pass. Of the file, only the two check bytes are read and only the 81 patched bytes are
// written. The file is closed again before this returns, and on kPatched its bytes are on disk.
// Returns kNotOpenable, kUnsupportedTarget, kReadFailed, kWriteFailed or kPatched.
Outcome ApplyPatch(TargetFile& file, const GamePath& path);

// What a patch would find in the file at `path`, found without writing: it opens the file as
// `file` opens files (read-only is enough), makes the same checks as ApplyPatch and reads the
// nine ranges. kPatched only when every range holds the payload.
enum class TargetState {
  kNotOpenable,  // the path is empty, or the file did not open
  kUnsupported,  // too short, or not a Windows executable
  kUnreadable,   // long enough, but the check bytes or a range could not be read
  kNotPatched,   // the game's file, with the payload missing from some range
  kPatched,      // the game's file, with the payload in every range
};
TargetState InspectTarget(TargetFile& file, const GamePath& path);

}  // namespace quillbax

#endif  // QUILLBAX_PATCH_PATCHER_H_
