#include "linux_program/failure_reason.h"

#include <cstring>

#include "linux_program/system_error.h"
#include "linux_program/terminal_text.h"
#include "linux_program/texts.h"
#include "text/utf8.h"

namespace quillbax {
namespace {

std::string Reason(const WinePrefixRegistry& registry, const WineTargetFile& file) {
  if (std::string problem = HiveProblem(registry); !problem.empty()) return problem;
  if (std::string problem = FileProblem(file); !problem.empty()) return problem;
  if (file.size()) {
    // Opened, sized and read without a fault, yet refused: the checks of the patch said no.
    return Say(texts::kNotTheRelease, {file.host_path(), ByteCount(*file.size())});
  }
  return Say(texts::kEntryNamesNoFile, {registry.hive_path()});
}

}  // namespace

std::string HiveProblem(const WinePrefixRegistry& registry) {
  return HiveProblem(registry.hive_path(), registry.fault());
}

std::string HiveProblem(const std::string& hive,
                        const std::optional<WinePrefixRegistry::Fault>& fault) {
  using Problem = WinePrefixRegistry::Problem;
  if (!fault) return {};
  switch (fault->problem) {
    case Problem::kSystemError:
      return hive + ": " + SystemErrorWords(fault->error);
    case Problem::kNotRegularFile:
      return Say(texts::kNotRegularFile, {hive});
    case Problem::kNotRegistered:
      return Say(texts::kNotRegisteredThere, {hive});
    case Problem::kNotARegistry:
      return Say(texts::kNotARegistry, {hive});
    case Problem::kTooLarge:
      return Say(texts::kHiveTooLarge, {hive, std::to_string(wine::kMaxHiveSize >> 20)});
    case Problem::kLinksInACircle:
      return Say(texts::kLinksInACircle, {hive});
  }
  return {};
}

std::string FileProblem(const WineTargetFile& file) {
  if (file.fault() && file.fault()->problem == WineTargetFile::Problem::kUnresolved) {
    const std::optional<std::string> shown = Utf16ToUtf8(file.game_path());
    const std::string why = file.refusal() ? Explain(*file.refusal()) : std::string();
    return shown ? Say(texts::kPathUnresolved, {*shown, file.prefix(), why})
                 : Say(texts::kPathUnresolvedUnshown, {file.prefix(), why});
  }
  return FileProblem(file.host_path(), file.fault());
}

std::string FileProblem(const std::string& path,
                        const std::optional<WineTargetFile::Fault>& fault) {
  using Problem = WineTargetFile::Problem;
  if (!fault) return {};
  switch (fault->problem) {
    case Problem::kSystemError:
      return path + ": " + SystemErrorWords(fault->error);
    case Problem::kPathNotUnicode:
      return Say(texts::kPathNotUnicode);
    case Problem::kUnresolved:
      return {};
    case Problem::kInUse:
      return Say(texts::kInUse, {path});
    case Problem::kNotRegularFile:
      return Say(texts::kNotRegularFile, {path});
    case Problem::kEndsEarly:
      return Say(texts::kEndsEarly, {path});
    case Problem::kWroteNothing:
      return Say(texts::kWroteNothing, {path});
  }
  return {};
}

std::string FailureReason(const WinePrefixRegistry& registry, const WineTargetFile& file) {
  // It quotes paths that come from the hive and the prefix's folder as they stand.
  return Shown(Reason(registry, file));
}

}  // namespace quillbax
