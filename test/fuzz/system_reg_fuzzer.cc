// Any bytes as a prefix's system.reg: looking up the game's registration and decoding its value
// must never crash or read outside the input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "patch/game_location.h"
#include "patch/game_path.h"
#include "wine_prefix/wine_registry.h"

// The first byte picks how the rest arrives: whole, or read in pieces of that many bytes, which
// must give the same answer.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = data[0] + 1u;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  const quillbax::wine::DefaultValueLookup whole =
      quillbax::wine::FindDefaultValue(text, quillbax::kRegistrationKey);
  std::size_t offset = 0;
  const quillbax::wine::ReadMore read = [&](std::span<char> buffer) -> std::ptrdiff_t {
    const std::size_t n = std::min({piece, buffer.size(), text.size() - offset});
    std::copy_n(text.data() + offset, n, buffer.data());
    offset += n;
    return static_cast<std::ptrdiff_t>(n);
  };
  const quillbax::wine::DefaultValueLookup pieces =
      quillbax::wine::FindDefaultValue(read, quillbax::kRegistrationKey);

  if (whole.status != pieces.status || whole.link != pieces.link ||
      whole.value.has_value() != pieces.value.has_value() ||
      (whole.value &&
       (whole.value->type != pieces.value->type || whole.value->data != pieces.value->data))) {
    __builtin_trap();
  }
  if (whole.value) {
    static quillbax::GamePath path;
    quillbax::DecodeRegistryText(whole.value->data, path);
  }
  return 0;
}
