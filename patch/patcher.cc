#include "patch/patcher.h"

#include <array>
#include <cstddef>

#include "patch/patch_table.h"

namespace quillbax {
namespace {

Outcome PatchOpenFile(TargetFile& file) {
  const std::optional<std::uint64_t> size = file.RegularFileSize();
  if (!size || *size < kMinTargetSize) return Outcome::kUnsupportedTarget;
  std::array<std::byte, kExecutableMagic.size()> magic;
  if (!file.ReadAt(0, magic) || magic != kExecutableMagic) return Outcome::kUnsupportedTarget;

  for (const std::uint32_t offset : kPatchOffsets) {
    if (!file.WriteAt(offset, kPayload)) return Outcome::kWriteFailed;
  }
  return Outcome::kPatched;
}

}  // namespace

Outcome ApplyPatch(TargetFile& file, const GamePath& path) {
  // An empty path names no file, though some systems would open the current folder for it.
  if (path.empty() || !file.Open(path)) return Outcome::kNotOpenable;
  const Outcome outcome = PatchOpenFile(file);
  if (outcome != Outcome::kPatched) {
    file.Close();
    return outcome;
  }
  return file.Commit() ? Outcome::kPatched : Outcome::kWriteFailed;
}

}  // namespace quillbax
