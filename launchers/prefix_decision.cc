#include "launchers/prefix_decision.h"

#include <utility>

namespace quillbax::launchers {

PrefixDecision DecidePrefix(const PrefixSources& sources,
                            const std::function<bool(const std::string& prefix)>& holds_game) {
  if (!sources.named.empty()) return OnePrefix{{"", sources.named}};
  if (sources.wine_prefix) {
    if (!sources.wine_prefix->starts_with("/")) {
      return NoPrefix{NoPrefix::Why::kRelativeWinePrefix};
    }
    return OnePrefix{{"", *sources.wine_prefix}};
  }
  if (!sources.user_folders) {
    return NoPrefix{NoPrefix::Why::kNoHome};
  }
  std::vector<FoundPrefix> holding;
  for (FoundPrefix& found : FindLauncherPrefixes(*sources.user_folders).prefixes) {
    if (holds_game(found.folder)) holding.push_back(std::move(found));
  }
  if (holding.empty()) return NoPrefix{NoPrefix::Why::kNotFound};
  if (holding.size() == 1) return OnePrefix{std::move(holding.front())};
  return SeveralPrefixes{std::move(holding)};
}

}  // namespace quillbax::launchers
