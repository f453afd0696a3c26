#include "linux_program/failure_reason.h"

#include <cstring>
#include <variant>

#include "linux_program/overloaded.h"
#include "linux_texts/system_error.h"
#include "linux_texts/terminal_text.h"
#include "linux_texts/texts.h"
#include "text/utf8.h"

namespace quillbax {
namespace {

// The kinds of fault the hive and the game's file both meet (kSystemError, kNotRegularFile in
// each one's Problem), worded alike for either.
enum class SharedFault { kSystemError, kNotRegularFile };
std::string SharedFaultWords(const std::string& path, SharedFault fault, int error) {
  switch (fault) {
    case SharedFault::kSystemError:
      return path + ": " + SystemErrorWords(error);
    case SharedFault::kNotRegularFile:
      return Say(texts::kNotRegularFile, {path});
  }
  return {};
}

// A game path that led to no host path in `prefix` (shown: the path, where it is Unicode), and
// `why`.
std::string UnresolvedPath(const std::optional<std::string>& shown, const std::string& prefix,
                           const std::string& why) {
  return shown ? Say(texts::kPathUnresolved, {*shown, prefix, why})
               : Say(texts::kPathUnresolvedUnshown, {prefix, why});
}

// What is wrong with the game file found as `game`, as a run words the same file: its fault,
// else the checks' refusal of a file opened and sized.
std::string GameFileProblem(const GameFile& game) {
  if (game.fault) return FileProblem(game.host_path, game.fault);
  return Say(texts::kNotTheRelease, {game.host_path, ByteCount(game.size.value_or(0))});
}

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
      return SharedFaultWords(hive, SharedFault::kSystemError, fault->error);
    case Problem::kNotRegularFile:
      return SharedFaultWords(hive, SharedFault::kNotRegularFile, 0);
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
    return UnresolvedPath(Utf16ToUtf8(file.game_path()), file.prefix(),
                          file.refusal() ? Explain(*file.refusal()) : std::string());
  }
  return FileProblem(file.host_path(), file.fault());
}

std::string FileProblem(const std::string& path,
                        const std::optional<WineTargetFile::Fault>& fault) {
  using Problem = WineTargetFile::Problem;
  if (!fault) return {};
  switch (fault->problem) {
    case Problem::kSystemError:
      return SharedFaultWords(path, SharedFault::kSystemError, fault->error);
    case Problem::kPathNotUnicode:
      return Say(texts::kPathNotUnicode);
    case Problem::kUnresolved:
      return {};
    case Problem::kInUse:
      return Say(texts::kInUse, {path});
    case Problem::kNotRegularFile:
      return SharedFaultWords(path, SharedFault::kNotRegularFile, 0);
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

std::string LeftBehindReason(const PrefixState& state) {
  const auto of_file = [](const GameFile& game) {
    return std::visit(Overloaded{
                          [&game](const GameFile::NotOpenable&) { return GameFileProblem(game); },
                          [&game](const GameFile::Unsupported&) { return GameFileProblem(game); },
                          [](const GameFile::Unreadable&) { return std::string(); },
                          [](const GameFile::Release&) { return std::string(); },
                      },
                      game.found);
  };
  // It quotes paths that come from the hive and the prefix's folder as they stand, as
  // FailureReason does.
  return Shown(std::visit(
      Overloaded{
          [](const NotRegistered&) { return std::string(); },
          [](const NoGamePath& none) { return Say(texts::kEntryNamesNoFile, {none.hive}); },
          [](const NoGameFile& none) {
            return UnresolvedPath(none.registered, none.prefix, Explain(none.refusal));
          },
          of_file,
      },
      state));
}

}  // namespace quillbax
