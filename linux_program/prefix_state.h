#ifndef QUILLBAX_LINUX_PROGRAM_PREFIX_STATE_H_
#define QUILLBAX_LINUX_PROGRAM_PREFIX_STATE_H_

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

#include "launchers/prefix_decision.h"
#include "patch/game_path.h"
#include "patch/patcher.h"
#include "wine_prefix/prefix_file.h"
#include "wine_prefix/prefix_registry.h"
#include "wine_prefix/wine_path.h"

namespace quillbax {

// No registration of the game to be read.
struct NotRegistered {
  std::string hive;                                // the hive's path
  std::optional<WinePrefixRegistry::Fault> fault;  // why (kNotRegistered: the hive holds no entry)
};
// Registered, but the entry names no file.
struct NoGamePath {
  std::string hive;  // the hive's path
};
// Registered with a game path that leads to no file.
struct NoGameFile {
  std::string prefix;                     // the prefix the path was resolved in
  std::optional<std::string> registered;  // the game path shown; nothing where not Unicode
  wine::PathRefusal refusal;              // why it leads nowhere
};
// Registered with a game path, and the file Wine runs for it as a patch would find it.
struct GameFile {
  struct NotOpenable {
    bool gone = false;  // because it is not there
  };
  struct Unsupported {};  // not a version a patch knows
  struct Unreadable {};   // the release's length, but its reading failed
  // The release, patched or not.
  struct Release {
    bool patched = false;
    int write_error = 0;  // what a run would meet opening it for writing: the errno, or 0
  };
  std::optional<std::string> registered;       // the game path shown; nothing where not Unicode
  std::string host_path;                       // the file Wine runs for it
  std::optional<WineTargetFile::Fault> fault;  // why it did not open or read
  std::optional<std::uint64_t> size;           // where it opened as a regular file
  std::variant<NotOpenable, Unsupported, Unreadable, Release> found;
};

// What a prefix holds of the game, found once and without writing: its registration in
// system.reg, read as the patch reads it, the file Wine would run for it, and that file as a
// patch would find it. The run's decision, the words for a prefix left behind and --list all
// read this one value.
using PrefixState = std::variant<NotRegistered, NoGamePath, NoGameFile, GameFile>;

PrefixState ExaminePrefix(const std::string& prefix);

// What a prefix in `state` holds, for the decision. A game file that is there and is the
// release's (patchable, patched, or held by the running game: never patch another behind its
// back) is a copy; one that is gone, or another version, a copy left behind. A file that is
// there but cannot be looked at counts as a copy: nothing says it is not the game.
launchers::GameCopy Verdict(const PrefixState& state);

// The judge a decision is given: examines each prefix once and keeps what it holds, so that
// the prefixes the decision leaves behind are worded from what was found there.
class PrefixJudge {
 public:
  // Examines `prefix`, keeps its state and gives its Verdict.
  launchers::GameCopy operator()(const std::string& prefix);
  // The state of `prefix`, which was judged.
  const PrefixState& state(const std::string& prefix) const { return states_.at(prefix); }

 private:
  std::map<std::string, PrefixState> states_;
};

// Whether `error`, from opening the game's file for writing, refuses the writing alone (a
// read-only file system, no permission, an immutable file), not the reading.
bool RefusesOnlyWriting(int error);

// Whether the game's file at `path`, which `file` could not open for writing, needs no writing:
// the open was refused by RefusesOnlyWriting, and the same file, opened for reading alone, is
// the release (the checks of a patch) with the payload in all nine ranges.
bool NothingToWrite(const WineTargetFile& file, const GamePath& path);

}  // namespace quillbax

#endif  // QUILLBAX_LINUX_PROGRAM_PREFIX_STATE_H_
