#ifndef QUILLBAX_LAUNCHERS_PREFIX_DECISION_H_
#define QUILLBAX_LAUNCHERS_PREFIX_DECISION_H_

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "launchers/prefix_search.h"

namespace quillbax::launchers {

// Where the prefix to patch comes from, in the order they are taken.
struct PrefixSources {
  std::string named;                        // --prefix DIR, absolute; empty when not given
  std::optional<std::string> wine_prefix;   // $WINEPREFIX, where set and not empty
  std::optional<UserFolders> user_folders;  // nothing where there is no home folder
};

// What a prefix that the search found holds of the game.
enum class GameCopy {
  kNotRegistered,  // no registration of the game: not the game's prefix
  kCopy,           // the release's game file: patchable, patched, or held by the running game
  kFileMissing,    // registered, but its game file is gone: a copy left behind
  kUnsupported,    // registered, with a game file that is not a supported version: left behind
};
// What the prefix at `prefix` holds of the game: all the decision needs. Why a copy is left
// behind is the judge's to keep, and the front end's to word.
using JudgePrefix = std::function<GameCopy(const std::string& prefix)>;
// Told, as the search goes on, how many of the prefixes found it has looked into so far.
using SearchProgress = std::function<void(std::size_t looked_into)>;

// A registered prefix passed over because it holds no copy of the game that may be patched.
struct LeftBehind {
  FoundPrefix prefix;
  GameCopy copy;  // kFileMissing or kUnsupported
};

// The prefix to patch: named by the user (`launcher` empty), or the one the search found: the
// only copy of the game, or, where every registered prefix was left behind, the one whose
// outcome tells the player most.
struct OnePrefix {
  FoundPrefix prefix;
  std::vector<LeftBehind> left_behind;  // the other registered prefixes
  // False where no prefix holds a copy and this is the copy left behind taken for its outcome.
  bool copy = true;
  // Found by the search, not named: only the search knows a launcher.
  bool searched() const { return !prefix.launcher.empty(); }
};
// The search found several copies of the game: none is patched unless the user picks one.
struct SeveralPrefixes {
  std::vector<FoundPrefix> prefixes;
  std::vector<LeftBehind> left_behind;
};
// No prefix to patch, and why.
struct NoPrefix {
  enum class Why {
    kRelativeWinePrefix,  // $WINEPREFIX is not an absolute path (Wine refuses it too)
    kNoHome,              // no home folder to search
    kNotFound,            // the search found no prefix that holds the game
  };
  Why why;
  std::size_t prefixes_found = 0;  // kNotFound: the prefixes the search found, none the game's
};
using PrefixDecision = std::variant<OnePrefix, SeveralPrefixes, NoPrefix>;

// Decides which prefix a run patches: the one named, else $WINEPREFIX, else among the
// launchers' prefixes, as DecideAmong does, telling `progress` how it goes (where given).
PrefixDecision DecidePrefix(const PrefixSources& sources, const JudgePrefix& judge,
                            const SearchProgress& progress = {});

// Decides among the prefixes a search found, in the search's order, as `judge` tells what each
// holds: a copy of the game is there to be patched, and a copy left behind (its game file gone
// or another version) must not stand in its way. One copy: that one. Several: the user picks.
// None, but prefixes left behind: the first whose game file is there (its outcome says more
// than one whose file is gone), else the first. Nothing registered: no prefix. `progress`, where
// given, is told after each prefix judged.
PrefixDecision DecideAmong(std::vector<FoundPrefix> found, const JudgePrefix& judge,
                           const SearchProgress& progress = {});

}  // namespace quillbax::launchers

#endif  // QUILLBAX_LAUNCHERS_PREFIX_DECISION_H_
