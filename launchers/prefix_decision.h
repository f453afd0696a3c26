#ifndef QUILLBAX_LAUNCHERS_PREFIX_DECISION_H_
#define QUILLBAX_LAUNCHERS_PREFIX_DECISION_H_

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

// The prefix to patch: named by the user (`launcher` empty), or the one the search found.
struct OnePrefix {
  FoundPrefix prefix;
  // Found by the search, not named: only the search knows a launcher.
  bool searched() const { return !prefix.launcher.empty(); }
};
// The search found the game in several prefixes: none is patched unless the user picks one.
struct SeveralPrefixes {
  std::vector<FoundPrefix> prefixes;
};
// No prefix to patch, and why.
struct NoPrefix {
  enum class Why {
    kRelativeWinePrefix,  // $WINEPREFIX is not an absolute path (Wine refuses it too)
    kNoHome,              // no home folder to search
    kNotFound,            // the search found no prefix that holds the game
  };
  Why why;
};
using PrefixDecision = std::variant<OnePrefix, SeveralPrefixes, NoPrefix>;

// Decides which prefix a run patches: the one named, else $WINEPREFIX, else the one prefix of
// the launchers' that holds the game (as `holds_game` tells).
PrefixDecision DecidePrefix(const PrefixSources& sources,
                            const std::function<bool(const std::string& prefix)>& holds_game);

}  // namespace quillbax::launchers

#endif  // QUILLBAX_LAUNCHERS_PREFIX_DECISION_H_
