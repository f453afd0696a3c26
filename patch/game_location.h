#ifndef QUILLBAX_PATCH_GAME_LOCATION_H_
#define QUILLBAX_PATCH_GAME_LOCATION_H_

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "patch/game_path.h"
#include "patch/outcome.h"
#include "patch/registry.h"

namespace quillbax {

// The game's App Paths registration, under the machine root.
inline constexpr std::u16string_view kRegistrationKey =
    u"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\quillbax.exe";

// The UTF-16 unit `i` of `data`, read as UTF-16LE; `data` holds at least 2 * i + 2 bytes.
inline char16_t Utf16LeUnitAt(std::span<const std::byte> data, std::size_t i) {
  return static_cast<char16_t>(std::to_integer<unsigned>(data[2 * i]) |
                               (std::to_integer<unsigned>(data[2 * i + 1]) << 8));
}

// Text of a REG_SZ or REG_EXPAND_SZ value from its raw bytes (UTF-16LE): up to the first zero
// character, or to the end when there is none; a final odd byte is not part of any character.
// Nothing else is done to it: no unquoting, no trimming, no %-expansion.
bool DecodeRegistryText(std::span<const std::byte> data, GamePath& path);

// Opens the registration and reads the game path from its default value. A missing or
// zero-length default value gives the empty path. Returns the failure outcome, or nothing when
// `path` was filled. The registration key stays open in `registry`.
std::optional<Outcome> LocateGame(Registry& registry, GamePath& path);

}  // namespace quillbax

#endif  // QUILLBAX_PATCH_GAME_LOCATION_H_
