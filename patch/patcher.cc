#include "patch/patcher.h"

#include <array>
#include <cstddef>

#include "patch/patch_table.h"

namespace quillbax {
namespace {

enum class Check { kFits, kUnsupported, kReadFailed };

// The checks before any write: long enough, and a Windows executable. A file long enough whose
// first bytes cannot be read says nothing of its version: that is a read failure.
Check CheckTarget(TargetFile& file) {
  const std::optional<std::uint64_t> size = file.RegularFileSize();
  if (!size || *size < kMinTargetSize) return Check::kUnsupported;
  std::array<std::byte, kExecutableMagic.size()> magic;
  if (!file.ReadAt(0, magic)) return Check::kReadFailed;
  return magic == kExecutableMagic ? Check::kFits : Check::kUnsupported;
}

Outcome PatchOpenFile(TargetFile& file) {
  switch (CheckTarget(file)) {
    case Check::kFits:
      break;
    case Check::kUnsupported:
      return Outcome::kUnsupportedTarget;
    case Check::kReadFailed:
      return Outcome::kReadFailed;
  }

  for (const std::uint32_t offset : kPatchOffsets) {
    if (!file.WriteAt(offset, kPayload)) return Outcome::kWriteFailed;
  }
  return Outcome::kPatched;
}

TargetState InspectOpenFile(TargetFile& file) {
  switch (CheckTarget(file)) {
    case Check::kFits:
      break;
    case Check::kUnsupported:
      return TargetState::kUnsupported;
    case Check::kReadFailed:
      return TargetState::kUnreadable;
  }
  TargetState state = TargetState::kPatched;
  for (const std::uint32_t offset : kPatchOffsets) {
    std::array<std::byte, kPayload.size()> bytes;
    if (!file.ReadAt(offset, bytes)) return TargetState::kUnreadable;
    if (bytes != kPayload) state = TargetState::kNotPatched;
  }
  return state;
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
  const TargetState state = InspectOpenFile(file);
  file.Close();
  return state;
}

}  // namespace quillbax
