/*
 * Works out where registry links lead and carries a section's path through them. Add enters a key
 * in the map and SetTarget decodes its link value through ReadLinkTarget, both keeping the count
 * of units held. Resolve asks FirstLink for the link nearest the root, swaps that part of the path
 * for the link's folded target and starts again, until no link is left or one can't be followed.
 * Paths must come in folded, as the map compares them unit by unit.
 */
#include "wine_prefix/hive_links.h"

#include <algorithm>

#include "patch/game_location.h"
#include "wine_prefix/hive_names.h"

namespace quillbax::wine {

LinkTarget ReadLinkTarget(const StoredValue& value) {
  constexpr std::u16string_view kMachine = u"\\registry\\machine";
  LinkTarget target;
  const std::size_t units = value.data.size() / 2;
  const auto unit = [&value](std::size_t i) { return Utf16LeUnitAt(value.data, i); };
  if (units == 0 || unit(0) != u'\\') return target;
  // Set ahead of the checks below, so that each early return from here on reports a target outside
  // the machine root.
  target.kind = LinkTarget::Kind::kElsewhere;
  if (units < kMachine.size()) return target;
  for (std::size_t i = 0; i < kMachine.size(); ++i) {
    if (Folded(unit(i)) != kMachine[i]) return target;
  }
  // The machine key itself, or a path below it after a separator.
  if (units > kMachine.size() && unit(kMachine.size()) != u'\\') return target;
  target.kind = LinkTarget::Kind::kMachine;
  // The root is 17 units, so the rest starts at 18, past the separator; for the bare root this
  // stops at 17 and the path stays empty.
  const std::size_t start = std::min(units, kMachine.size() + 1);
  target.path.assign(units - start, u'\0');
  for (std::size_t i = 0; i < target.path.size(); ++i) target.path[i] = unit(start + i);
  return target;
}

void LinkKey::SetTarget(const StoredValue& value) {
  LinkTarget read = ReadLinkTarget(value);
  elsewhere = read.kind == LinkTarget::Kind::kElsewhere;
  if (read.kind == LinkTarget::Kind::kMachine) {
    target = std::move(read.path);
  } else {
    target.reset();
  }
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
  // The old target's units come off before it is replaced; calling the key's own SetTarget
  // directly would leave held_ wrong.
  held_ -= key.target_units();
  key.SetTarget(value);
  held_ += key.target_units();
}

std::optional<std::pair<std::size_t, const LinkKey*>> LinkKeys::FirstLink(std::u16string_view path,
                                                                          bool itself) const {
  // For "software\a\key" the lengths tried are 8, 10 and, with `itself`, 14.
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

LinkKeys::Resolved LinkKeys::Resolve(std::u16string path) const {
  Resolved resolved;
  for (int hops = 0;; ++hops) {
    const auto link = FirstLink(path, true);
    if (!link) {
      resolved.status = Resolved::Status::kKey;
      resolved.path = std::move(path);
      return resolved;
    }
    // Tested after the search, so a path that needs exactly kMaxLinkHops steps still lands; a
    // circle of links ends here as kNoKey.
    if (hops == kMaxLinkHops) return resolved;
    const LinkKey& key = *link->second;
    if (!key.target) {
      if (key.elsewhere) resolved.status = Resolved::Status::kElsewhere;
      return resolved;
    }
    // (A link to the machine key itself leaves the rest of the path, its separator dropped.)
    path = key.folded_target.empty() ? path.substr(std::min(path.size(), link->first + 1))
                                     : key.folded_target + path.substr(link->first);
  }
}

}  // namespace quillbax::wine
