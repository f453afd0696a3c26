#include "wine_prefix/hive_links.h"

#include <algorithm>

#include "patch/game_location.h"
#include "wine_prefix/hive_names.h"

namespace quillbax::wine {

std::optional<std::u16string> MachineLinkTarget(const StoredValue& value) {
  constexpr std::u16string_view kMachine = u"\\registry\\machine\\";
  if (value.type != 6 || value.data.size() % 2 != 0) return std::nullopt;  // REG_LINK
  const std::size_t units = value.data.size() / 2;
  if (units <= kMachine.size()) return std::nullopt;
  const auto unit = [&value](std::size_t i) { return Utf16LeUnitAt(value.data, i); };
  for (std::size_t i = 0; i < kMachine.size(); ++i) {
    if (Folded(unit(i)) != kMachine[i]) return std::nullopt;
  }
  std::u16string target(units - kMachine.size(), u'\0');
  for (std::size_t i = 0; i < target.size(); ++i) target[i] = unit(kMachine.size() + i);
  return target;
}

void LinkKey::SetTarget(const StoredValue& value) {
  target = MachineLinkTarget(value);
  folded_target = target ? Normalised(*target, true) : std::u16string();
}

LinkKey& LinkKeys::Add(std::u16string_view path) {
  if (path.size() >= lengths_.size()) lengths_.resize(path.size() + 1);
  lengths_[path.size()] = true;
  const auto [key, added] = keys_.try_emplace(std::u16string(path));
  if (added) held_ += kKeyShare + path.size();
  return key->second;
}

void LinkKeys::SetTarget(LinkKey& key, const StoredValue& value) {
  held_ -= key.target_units();
  key.SetTarget(value);
  held_ += key.target_units();
}

std::optional<std::pair<std::size_t, const LinkKey*>> LinkKeys::FirstLink(std::u16string_view path,
                                                                          bool itself) const {
  for (std::size_t end = path.find(u'\\');; end = path.find(u'\\', end + 1)) {
    if (end == std::u16string_view::npos && !itself) return std::nullopt;
    const std::size_t length = std::min(end, path.size());
    const LinkKey* key =
        length < lengths_.size() && lengths_[length] ? Find(path.substr(0, length)) : nullptr;
    if (key && key->link) {
      return std::make_pair(length, key);
    }
    if (end == std::u16string_view::npos) return std::nullopt;
  }
}

std::optional<std::u16string> LinkKeys::Resolve(std::u16string path) const {
  for (int hops = 0;; ++hops) {
    const auto link = FirstLink(path, true);
    if (!link) return path;
    if (hops == kMaxLinkHops) return std::nullopt;
    const LinkKey& key = *link->second;
    if (!key.target) return std::nullopt;
    path = key.folded_target + path.substr(link->first);
  }
}

}  // namespace quillbax::wine
