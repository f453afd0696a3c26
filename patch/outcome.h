#ifndef QUILLBAX_PATCH_OUTCOME_H_
#define QUILLBAX_PATCH_OUTCOME_H_

namespace quillbax {

// How one run ended. Every run ends in exactly one of these, and each is shown to the user.
enum class Outcome {
  kNotRegistered,      // the game's App Paths key could not be opened
  kNoGamePath,         // the key holds no readable text as its default value
  kNotOpenable,        // the game path is empty or names nothing that opens for update
  kUnsupportedTarget,  // the file opened but is not a program file this patch fits
  kReadFailed,         // the file opened and is long enough, but its check bytes could not be read
  kWriteFailed,        // a write, flush or close failed after the checks passed
  kPatched,            // all nine writes reached the disk and the file was closed
};

}  // namespace quillbax

#endif  // QUILLBAX_PATCH_OUTCOME_H_
