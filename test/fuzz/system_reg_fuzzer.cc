// Any bytes as a prefix's system.reg: looking up the game's registration and decoding its value
// must never crash or read outside the input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "patch/game_location.h"
#include "patch/game_path.h"
#include "wine_prefix/wine_registry.h"

namespace {

// The input read as a file gives it, in pieces of at most `piece` bytes.
quillbax::wine::DefaultValueLookup ReadInPieces(std::string_view text, std::size_t piece) {
  std::size_t offset = 0;
  const quillbax::wine::ReadMore read = [&](std::span<char> buffer) -> std::ptrdiff_t {
    const std::size_t n = std::min({piece, buffer.size(), text.size() - offset});
    std::copy_n(text.data() + offset, n, buffer.data());
    offset += n;
    return static_cast<std::ptrdiff_t>(n);
  };
  return quillbax::wine::FindDefaultValue(read, quillbax::kRegistrationKey);
}

}  // namespace

// The first byte picks a piece size: the rest read in pieces of that many bytes must give what
// it gives in pieces as large as each read asks for.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t piece = data[0] + 1u;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  const quillbax::wine::DefaultValueLookup full =
      ReadInPieces(text, std::numeric_limits<std::size_t>::max());
  const quillbax::wine::DefaultValueLookup pieces = ReadInPieces(text, piece);

  if (full.status != pieces.status || full.link != pieces.link ||
      full.value.has_value() != pieces.value.has_value() ||
      (full.value &&
       (full.value->type != pieces.value->type || full.value->data != pieces.value->data))) {
    __builtin_trap();
  }
  if (full.value) {
    static quillbax::GamePath path;
    quillbax::DecodeRegistryText(full.value->data, path);
  }
  return 0;
}
