#ifndef QUILLBAX_PATCH_PATCH_TABLE_H_
#define QUILLBAX_PATCH_PATCH_TABLE_H_

#include <array>
#include <cstddef>
#include <cstdint>

namespace quillbax {

// The path fragment that switches the game's music on: nine bytes, no terminator.
inline constexpr std::array<std::byte, 9> kPayload = {
    std::byte{':'}, std::byte{'/'}, std::byte{'Q'}, std::byte{'U'}, std::byte{'I'},
    std::byte{'L'}, std::byte{'L'}, std::byte{'/'}, std::byte{'M'},
};

// Where the payload goes in the game's program file, in bytes from its start, in write order.
inline constexpr std::array<std::uint32_t, 9> kPatchOffsets = {
    1206509,  // 1
    1206533,  // 2
    1206557,  // 3
    1206581,  // 4
    1206605,  // 5
    1206629,  // 6
    1206653,  // 7
    1206677,  // 8
    1206701,  // 9: the last write ends at kMinTargetSize
};

// A target shorter than this would grow with the last write: it is not the game's file.
inline constexpr std::uint64_t kMinTargetSize = kPatchOffsets.back() + kPayload.size();

// Every program file of the game is a Windows executable and starts with these two bytes.
inline constexpr std::array<std::byte, 2> kExecutableMagic = {std::byte{'M'}, std::byte{'Z'}};

constexpr bool OffsetsAreEvenlySpacedWithoutOverlap() {
  for (std::size_t i = 1; i < kPatchOffsets.size(); ++i) {
    if (kPatchOffsets[i] != kPatchOffsets[i - 1] + 24) return false;
  }
  return kPayload.size() < 24;
}
static_assert(OffsetsAreEvenlySpacedWithoutOverlap(),
              "entries are 24 bytes apart and the payload fits between them");
static_assert(kMinTargetSize == 1206710);
static_assert(kPatchOffsets.front() >= kExecutableMagic.size(),
              "the check bytes are never written");

}  // namespace quillbax

#endif  // QUILLBAX_PATCH_PATCH_TABLE_H_
