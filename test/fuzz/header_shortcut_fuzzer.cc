// Any bytes as a prefix's system.reg: the lookup of the game's registration gives the same
// answer with the header shortcut, however much of a skipped section it holds and in whatever
// pieces the file comes, as it gives reading every line and decoding every header.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "patch/game_location.h"
#include "wine_prefix/wine_registry.h"

namespace {

using quillbax::wine::DefaultValueLookup;
using quillbax::wine::HeaderShortcut;

// The input read as a file gives it, in pieces of at most `piece` bytes.
DefaultValueLookup Lookup(std::string_view text, std::size_t piece, HeaderShortcut shortcut) {
  std::size_t offset = 0;
  const quillbax::wine::ReadMore read = [&](std::span<char> buffer) -> std::ptrdiff_t {
    const std::size_t n = std::min({piece, buffer.size(), text.size() - offset});
    std::copy_n(text.data() + offset, n, buffer.data());
    offset += n;
    return static_cast<std::ptrdiff_t>(n);
  };
  return quillbax::wine::FindDefaultValue(read, quillbax::kRegistrationKey,
                                          quillbax::wine::kMaxHiveSize, shortcut);
}

bool Same(const DefaultValueLookup& a, const DefaultValueLookup& b) {
  return a.status == b.status && a.link == b.link && a.value.has_value() == b.value.has_value() &&
         (!a.value || (a.value->type == b.value->type && a.value->data == b.value->data &&
                       a.value->too_large == b.value->too_large));
}

}  // namespace

// The first byte picks how much of a skipped section the shortcut holds (a few bytes to a few
// KiB, so that sections of a short input run on past it), the second the size of the pieces.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t held = 16u * data[0];
  const std::size_t piece = data[1] + 1u;
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
  constexpr std::size_t kWhole = std::numeric_limits<std::size_t>::max();

  const DefaultValueLookup every_line = Lookup(text, kWhole, {.enabled = false});
  if (!Same(every_line, Lookup(text, kWhole, {})) ||
      !Same(every_line, Lookup(text, piece, {.enabled = true, .held = held}))) {
    __builtin_trap();
  }
  return 0;
}
