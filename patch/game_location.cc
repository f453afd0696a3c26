#include "patch/game_location.h"

#include <array>

namespace quillbax {

bool DecodeRegistryText(std::span<const std::byte> data, GamePath& path) {
  const auto unit_at = [data](std::size_t i) { return Utf16LeUnitAt(data, i); };
  std::size_t count = 0;
  while (count < data.size() / 2 && unit_at(count) != u'\0') ++count;
  return path.AssignUnits(count, unit_at);
}

std::optional<Outcome> LocateGame(Registry& registry, GamePath& path) {
  if (!registry.OpenMachineKey(kRegistrationKey)) return Outcome::kNotRegistered;

  // Room for the longest path and its terminator; longer data names no file Windows can open.
  std::array<std::byte, (GamePath::kMaxChars + 1) * 2> data;
  const Registry::Value value = registry.ReadDefaultValue(data);
  switch (value.status) {
    case Registry::ReadStatus::kMissing:
      path.Assign({});
      return std::nullopt;
    case Registry::ReadStatus::kRead:
      break;
    case Registry::ReadStatus::kTooLarge:
    case Registry::ReadStatus::kFailed:
      return Outcome::kNoGamePath;
  }
  if (value.type != kRegString && value.type != kRegExpandString) {
    // A zero-length value of any type is the empty string it stands for.
    if (value.size == 0) {
      path.Assign({});
      return std::nullopt;
    }
    return Outcome::kNoGamePath;
  }
  if (!DecodeRegistryText(std::span<const std::byte>(data).first(value.size), path)) {
    return Outcome::kNoGamePath;
  }
  return std::nullopt;
}

}  // namespace quillbax
