// The registry links of a Wine registry file, as a lookup meets them: which keys are links,
// where each leads, and where a section's name lands through them. Internal to the hive reader
// (wine_registry).
#ifndef QUILLBAX_WINE_PREFIX_HIVE_LINKS_H_
#define QUILLBAX_WINE_PREFIX_HIVE_LINKS_H_

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "wine_prefix/wine_registry.h"

namespace quillbax::wine {

// Where a registry link leads, as its "SymbolicLinkValue" says: Wine takes the value's data,
// whatever its type, as UTF-16 units (an odd last byte dropped), and follows it where it starts
// with a backslash.
struct LinkTarget {
  enum class Kind {
    kNone,       // it does not start with a backslash: Wine finds nothing through the link
    kMachine,    // the machine root ("\Registry\Machine") or below it: `path` is the rest
    kElsewhere,  // anywhere else, which no lookup of the machine's keys follows
  };
  Kind kind = Kind::kNone;
  std::u16string path;
};
LinkTarget ReadLinkTarget(const StoredValue& value);

// What the file has made of the keys that matter: those marked as links, and the sought key's
// ancestors (a later section may mark one), by their folded paths. A hive has a few dozen
// links; one made to have very many costs no more than a lookup each.
struct LinkKey {
  bool link = false;
  // Where it leads, below the machine root, as its "SymbolicLinkValue" says (nothing when that
  // leads elsewhere, or nowhere: `elsewhere` tells which), and the same as it is compared.
  // Decoded once: a link is looked through again each time another link is added.
  std::optional<std::u16string> target;
  bool elsewhere = false;
  std::u16string folded_target;
  bool toward_key = false;  // its target leads to the sought key, an ancestor or a descendant

  void SetTarget(const StoredValue& value);
  std::size_t target_units() const { return (target ? target->size() : 0) + folded_target.size(); }
};

// How much the link keys of one hive may hold, in UTF-16 units of their paths and targets and a
// share for each key (2 MiB of text): the few dozen links of a Wine prefix hold a few thousand.
// A file that makes more counts as too large, rather than take up memory without end.
inline constexpr std::size_t kMostLinkUnits = 1 << 20;

class LinkKeys {
 private:
  // Looked up by views of paths, without making strings of them.
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::u16string_view path) const {
      return std::hash<std::u16string_view>()(path);
    }
  };
  using Map = std::unordered_map<std::u16string, LinkKey, Hash, std::equal_to<>>;

 public:
  const LinkKey* Find(std::u16string_view path) const {
    const auto found = keys_.find(path);
    return found == keys_.end() ? nullptr : &found->second;
  }
  LinkKey& Add(std::u16string_view path);
  void SetTarget(LinkKey& key, const StoredValue& value);
  // What the keys hold, counted as kMostLinkUnits counts it.
  std::size_t held() const { return held_; }

  // Each key, by its path, in the map's order; no key may be added meanwhile.
  Map::iterator begin() { return keys_.begin(); }
  Map::iterator end() { return keys_.end(); }

  // The first key along `path` (folded), from the root down, that is a link: where its name
  // ends in `path`, and the key. With `itself`, `path` as a whole counts too.
  std::optional<std::pair<std::size_t, const LinkKey*>> FirstLink(std::u16string_view path,
                                                                  bool itself) const;

  // The key a section headed `path` (folded) fills as Wine loads it: links along the way, and
  // the key itself when it is one, are followed as they stand when the section starts (a link
  // that its own section makes holds the values after its "#link").
  struct Resolved {
    enum class Status {
      kKey,        // `path` is the key
      kNoKey,      // Wine loads no key: a link leads nowhere, or a chain of them is longer
                   // than Wine follows (kMaxLinkHops)
      kElsewhere,  // a link leads out of the machine's keys
    };
    Status status = Status::kNoKey;
    std::u16string path;
  };
  Resolved Resolve(std::u16string path) const;

 private:
  static constexpr std::size_t kKeyShare = 64;  // the map's own memory for a key, about

  Map keys_;
  std::vector<bool> lengths_;  // of the keys' paths: a path of another length needs no lookup
  std::size_t held_ = 0;
};

}  // namespace quillbax::wine

#endif  // QUILLBAX_WINE_PREFIX_HIVE_LINKS_H_
