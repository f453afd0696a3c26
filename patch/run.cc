/*
 * Chains the steps of a run: the registry yields a path, the file at that path is patched, and the
 * outcome is shown and handed back unchanged.
 */
#include "patch/run.h"

#include "patch/game_location.h"
#include "patch/messages.h"
#include "patch/patcher.h"

namespace quillbax {

Outcome PatchGame(Registry& registry, TargetFile& file) {
  GamePath path;
  // A failure here ends the run before `file` is touched.
  if (const std::optional<Outcome> failure = LocateGame(registry, path)) return *failure;
  return ApplyPatch(file, path);
}

Outcome Run(Registry& registry, TargetFile& file, Dialog& dialog) {
  return ShowOutcome(PatchGame(registry, file), dialog);
}

Outcome ShowOutcome(Outcome outcome, Dialog& dialog) {
  const OutcomeMessage message = MessageFor(outcome);
  dialog.Show(message.kind, message.text);
  return outcome;
}

}  // namespace quillbax
