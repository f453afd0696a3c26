// Any bytes as a prefix's system.reg: looking up the game's registration and decoding its value
// must never crash or read outside the input.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "patch/game_location.h"
#include "patch/game_path.h"
#include "platform/wine_registry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const quillbax::wine::DefaultValueLookup lookup =
      quillbax::wine::FindDefaultValue(text, quillbax::kRegistrationKey);
  if (lookup.value) {
    static quillbax::GamePath path;
    quillbax::DecodeRegistryText(lookup.value->data, path);
  }
  return 0;
}
