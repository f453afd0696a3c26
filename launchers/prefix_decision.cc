/*
 * Settles which Wine prefix a run works on, trying the sources in order and stopping at the first
 * that applies. DecidePrefix answers a named prefix or an absolute $WINEPREFIX without calling the
 * judge; a relative one ends the decision instead of falling back to the search. Otherwise
 * DecideAmong sorts the search's finds into copies and copies left behind, both in search order,
 * and the sizes of those lists choose the result.
 */
#include "launchers/prefix_decision.h"

#include <algorithm>
#include <utility>

namespace quillbax::launchers {

PrefixDecision DecidePrefix(const PrefixSources& sources, const JudgePrefix& judge,
                            const SearchProgress& progress) {
  if (!sources.named.empty()) return OnePrefix{{"", sources.named}, {}};
  if (sources.wine_prefix) {
    if (!sources.wine_prefix->starts_with("/")) {
      return NoPrefix{NoPrefix::Why::kRelativeWinePrefix};
    }
    return OnePrefix{{"", *sources.wine_prefix}, {}};
  }
  if (!sources.user_folders) {
    return NoPrefix{NoPrefix::Why::kNoHome};
  }
  return DecideAmong(FindLauncherPrefixes(*sources.user_folders).prefixes, judge, progress);
}

PrefixDecision DecideAmong(std::vector<FoundPrefix> found, const JudgePrefix& judge,
                           const SearchProgress& progress) {
  std::vector<FoundPrefix> copies;
  std::vector<LeftBehind> left_behind;
  std::size_t looked_into = 0;
  for (FoundPrefix& prefix : found) {
    const GameCopy copy = judge(prefix.folder);
    if (progress) progress(++looked_into);
    if (copy == GameCopy::kCopy) {
      copies.push_back(std::move(prefix));
    } else if (copy != GameCopy::kNotRegistered) {
      left_behind.push_back({std::move(prefix), copy});
    }
  }
  if (copies.size() > 1) return SeveralPrefixes{std::move(copies), std::move(left_behind)};
  if (copies.size() == 1) return OnePrefix{std::move(copies.front()), std::move(left_behind)};
  if (left_behind.empty()) return NoPrefix{NoPrefix::Why::kNotFound, found.size()};
  // Judged gone, unsupported, unsupported, prefixes a, b, c give b, leaving a and c.
  const auto telling =
      std::find_if(left_behind.begin(), left_behind.end(),
                   [](const LeftBehind& left) { return left.copy == GameCopy::kUnsupported; });
  const auto taken = telling != left_behind.end() ? telling : left_behind.begin();
  OnePrefix one{std::move(taken->prefix), {}, false};
  // Erasing invalidates `taken`, so its prefix is moved out first.
  left_behind.erase(taken);
  one.left_behind = std::move(left_behind);
  return one;
}

}  // namespace quillbax::launchers
