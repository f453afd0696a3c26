#include "platform/failure_reason-posix.h"

#include "platform/terminal_text-posix.h"
#include "platform/texts-posix.h"

namespace quillbax {
namespace {

std::string Reason(const WinePrefixRegistry& registry, const WineTargetFile& file) {
  if (!registry.problem().empty()) return registry.problem();
  if (!file.problem().empty()) return file.problem();
  if (file.size()) {
    // Opened, sized and read without a fault, yet refused: the checks of the patch said no.
    return Say(texts::kNotTheRelease, {file.host_path(), std::to_string(*file.size())});
  }
  return Say(texts::kEntryNamesNoFile, {registry.hive_path()});
}

}  // namespace

std::string FailureReason(const WinePrefixRegistry& registry, const WineTargetFile& file) {
  // It quotes paths that come from the hive and the prefix's folder as they stand.
  return Shown(Reason(registry, file));
}

}  // namespace quillbax
