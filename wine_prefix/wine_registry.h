#ifndef QUILLBAX_WINE_PREFIX_WINE_REGISTRY_H_
#define QUILLBAX_WINE_PREFIX_WINE_REGISTRY_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quillbax::wine {

// Registry data as Wine stores it in a prefix's text hive.
struct StoredValue {
  std::uint32_t type = 0;
  std::vector<std::byte> data;
  bool too_large = false;  // `data` was cut short at kMaxValueSize
};

// More than any file system path needs; larger values are not read in full.
inline constexpr std::size_t kMaxValueSize = 1 << 20;

struct DefaultValueLookup {
  enum class Status {
    kFound,      // the key is there; `value` is its default value, if it has one
    kNoKey,      // the file is a Wine registry, without that key
    kMalformed,  // not a Wine registry, or the key's own lines do not parse
    kTooLarge,   // more than a Wine registry holds (`most` bytes, or megabytes of links)
  };
  Status status = Status::kMalformed;
  std::optional<StoredValue> value;

  // Set when a key along the path, from the root down and the key itself included, is a
  // registry link (Wine marks it "#link" and keeps its target in "SymbolicLinkValue") once the
  // whole file is loaded: the path with the first such key, nearest the root, replaced by its
  // target below the machine root. Wine looks that path up instead; so must the caller.
  // `status` says nothing then.
  std::optional<std::u16string> link;
};

// How many registry links one lookup follows, one after another, before it gives up: the
// number Wine 8.0 follows (a chain one longer is not found by Wine either). A loop of links
// meets the limit too.
inline constexpr int kMaxLinkHops = 32;

// More than a Wine registry holds (Wine's own hives are a few megabytes); a file that goes on
// longer is not read to its end. It bounds how long a lookup takes.
inline constexpr std::size_t kMaxHiveSize = std::size_t{256} << 20;

// How a lookup passes over the sections of a hive that cannot hold what it looks for, without
// decoding their headers or reading their lines. It changes how long a lookup takes, never what
// it finds: a lookup without it (`enabled` false, every line read) answers alike, as the fuzz
// target header_shortcut_fuzzer checks.
struct HeaderShortcut {
  bool enabled = true;
  // How much of a section passed over is held while it is looked through for "#link"; one
  // that runs on longer is read line by line.
  std::size_t held = std::size_t{1} << 20;
};

// Fills `buffer` with the next bytes of a file: how many (at most its size), 0 at its end, or -1
// on an error.
using ReadMore = std::function<std::ptrdiff_t(std::span<char> buffer)>;

// Reads what Wine would hold as `key_path`'s default value (`key_path` backslash-separated,
// below the machine root) after loading a Wine registry file ("WINE REGISTRY Version 2"), as
// Wine's server loads it: every section whose name Wine takes for the key (names compared
// without regard to case, by Wine's own case table; sections written through a registry link
// land in the link's target) is merged in file order, a later value replacing an earlier one,
// values a later section does not repeat kept. Lines of other keys are skipped unread, as Wine
// itself skips what it cannot parse. A quoted string longer than kMaxValueSize characters
// counts as malformed; hex data that long is kept cut short, marked too_large.
// The file is read from `read` in pieces to its end, whatever size it was thought to have, but
// no further than `most` bytes (kTooLarge beyond); it is never held whole, only a line (at most
// 16 MiB: a longer one makes the file malformed) and a piece at a time. An error from `read`
// makes the file malformed.
DefaultValueLookup FindDefaultValue(const ReadMore& read, std::u16string_view key_path,
                                    std::size_t most = kMaxHiveSize, HeaderShortcut shortcut = {});

}  // namespace quillbax::wine

#endif  // QUILLBAX_WINE_PREFIX_WINE_REGISTRY_H_
