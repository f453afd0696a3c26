#ifndef QUILLBAX_PATCH_RUN_H_
#define QUILLBAX_PATCH_RUN_H_

#include "patch/dialog.h"
#include "patch/outcome.h"
#include "patch/registry.h"
#include "patch/target_file.h"

namespace quillbax {

// Finds the game through its registration and patches its program file.
Outcome PatchGame(Registry& registry, TargetFile& file);

// The whole run: patch, then tell the user the outcome in one dialog. `registry` is left with
// the registration key open; whoever owns it closes it, after this has returned.
// Returns the outcome that was shown.
Outcome Run(Registry& registry, TargetFile& file, Dialog& dialog);

// Tells the user `outcome` in one dialog, the same message a run shows for it; returns it.
Outcome ShowOutcome(Outcome outcome, Dialog& dialog);

}  // namespace quillbax

#endif  // QUILLBAX_PATCH_RUN_H_
