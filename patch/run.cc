#include "patch/run.h"

#include "patch/game_location.h"
#include "patch/messages.h"
#include "patch/patcher.h"

namespace quillbax {

Outcome PatchGame(Registry& registry, TargetFile& file) {
  GamePath path;
  if (const std::optional<Outcome> failure = LocateGame(registry, path)) return *failure;
  return ApplyPatch(file, path);
}

int Run(Registry& registry, TargetFile& file, Dialog& dialog) {
  const OutcomeMessage message = MessageFor(PatchGame(registry, file));
  dialog.Show(message.kind, message.text);
  return 0;
}

}  // namespace quillbax
