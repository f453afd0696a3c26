#ifndef QUILLBAX_LINUX_PROGRAM_PREFIX_STATE_H_
#define QUILLBAX_LINUX_PROGRAM_PREFIX_STATE_H_

#include <cstdint>
#include <optional>
#include <string>

#include "launchers/prefix_decision.h"
#include "patch/game_path.h"
#include "patch/patcher.h"
#include "wine_prefix/prefix_file.h"
#include "wine_prefix/wine_path.h"

namespace quillbax {

// What a prefix holds of the game, found once and without writing: its registration in
// system.reg, read as the patch reads it, the file Wine would run for it, and that file as a
// patch would find it. The run's decision and --list both read this one value.
struct PrefixState {
  enum class Registration {
    kNone,        // no registration to be read: `hive_problem` says why
    kNoGamePath,  // registered, but the entry names no file
    kRegistered,  // registered with a game path
  };
  Registration registration = Registration::kNone;
  std::string hive_problem;  // kNone: why, in words (HiveProblem)
  bool no_entry = false;     // kNone because the hive holds no entry for the game
  std::string registered;    // kRegistered: the game path shown, or empty where not Unicode
  bool registered_unicode = true;
  // kRegistered: the file Wine runs for it; nothing where the path leads to no file, for
  // `refusal`'s reason.
  std::optional<std::string> host_path;
  std::optional<wine::PathRefusal> refusal;
  TargetState target = TargetState::kNotOpenable;  // with a host path: what a patch would find
  bool gone = false;                               // not openable because it is not there
  std::string file_problem;                        // why it did not open or read, in words
  std::optional<std::uint64_t> size;               // where it opened as a regular file
  int write_error = 0;  // a copy's file a run could not write: the errno an open would give
  launchers::PrefixVerdict verdict;
};

PrefixState ExaminePrefix(const std::string& prefix);

// What the prefix holds of the game: its registration in system.reg, read as the patch reads
// it, and the game file it names, looked at without changing it. A game file that is there and
// is the release's (patchable, patched, or held by the running game: never patch another behind
// its back) is a copy; one that is gone, or another version, a copy left behind. A file that is
// there but cannot be looked at counts as a copy: nothing says it is not the game.
launchers::PrefixVerdict JudgePrefix(const std::string& prefix);

// Whether `error`, from opening the game's file for writing, refuses the writing alone (a
// read-only file system, no permission, an immutable file), not the reading.
bool RefusesOnlyWriting(int error);

// Whether the game's file at `path`, which `file` could not open for writing, needs no writing:
// the open was refused by RefusesOnlyWriting, and the same file, opened for reading alone, is
// the release (the checks of a patch) with the payload in all nine ranges.
bool NothingToWrite(const WineTargetFile& file, const GamePath& path);

}  // namespace quillbax

#endif  // QUILLBAX_LINUX_PROGRAM_PREFIX_STATE_H_
