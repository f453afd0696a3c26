/*
 * Writes the payload into the game's program file, or looks for it there; both ways go through
 * Supported first, so they agree on which files fit. Once Open has succeeded, every path ends in
 * Close or Commit.
 */
#include "patch/patcher.h"

#include <array>
#include <cstddef>

#include "patch/patch_table.h"

namespace quillbax {
namespace {

// The checks before any write: long enough, and a Windows executable.
bool Supported(TargetFile& file) {
  // With kMinTargetSize at 1206701 + 9 = 1206710, a file of 1206709 bytes is refused. An unknown
  // size is refused too.
  const std::optional<std::uint64_t> size = file.RegularFileSize();
  if (!size || *size < kMinTargetSize) return false;
  std::array<std::byte, kExecutableMagic.size()> magic;
  // The read has to come first: `magic` holds no defined bytes until it succeeds.
  return file.ReadAt(0, magic) && magic == kExecutableMagic;
}

Outcome PatchOpenFile(TargetFile& file) {
  if (!Supported(file)) return Outcome::kUnsupportedTarget;

  for (const std::uint32_t offset : kPatchOffsets) {
    // Earlier writes stay when a later one fails: a failure at the fourth offset leaves three
    // ranges patched. A rerun writes all nine again.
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
  // Success is known only after Commit, so its failure is reported as kWriteFailed even though all
  // the writes were accepted.
  return file.Commit() ? Outcome::kPatched : Outcome::kWriteFailed;
}

TargetState InspectTarget(TargetFile& file, const GamePath& path) {
  if (path.empty() || !file.Open(path)) return TargetState::kNotOpenable;
  TargetState state = Supported(file) ? TargetState::kPatched : TargetState::kUnsupported;
  for (const std::uint32_t offset : kPatchOffsets) {
    if (state != TargetState::kPatched) break;
    std::array<std::byte, kPayload.size()> bytes;
    if (!file.ReadAt(offset, bytes) || bytes != kPayload) state = TargetState::kNotPatched;
  }
  file.Close();
  return state;
}

}  // namespace quillbax
