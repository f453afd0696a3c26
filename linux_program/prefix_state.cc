#include "linux_program/prefix_state.h"

#include <sys/stat.h>

#include <cerrno>
#include <utility>

#include "linux_program/failure_reason.h"
#include "patch/game_location.h"
#include "patch/game_path.h"
#include "text/utf8.h"
#include "wine_prefix/prefix_file.h"
#include "wine_prefix/prefix_registry.h"

namespace quillbax {

PrefixState ExaminePrefix(const std::string& prefix) {
  using launchers::GameCopy;
  WinePrefixRegistry registry(prefix);
  WineTargetFile file(prefix, WineTargetFile::Access::kReadOnly);
  GamePath path;
  const std::optional<Outcome> failure = LocateGame(registry, path);
  if (failure == Outcome::kNotRegistered) {
    return {NotRegistered{registry.hive_path(), registry.fault()}, {}};
  }
  if (failure || path.empty()) {
    return {NoGamePath{}, {GameCopy::kFileMissing, FailureReason(registry, file)}};
  }
  const std::optional<std::string> registered = Utf16ToUtf8(path.view());
  // The path is resolved once, by the file's own open, as a run's open resolves it.
  const TargetState target = InspectTarget(file, path);
  if (file.refusal()) {
    // Files whose names differ only in case are there; Wine runs one of them.
    return {NoGameFile{registered, *file.refusal()},
            file.refusal() == wine::PathRefusal::kAmbiguousCase
                ? launchers::PrefixVerdict{GameCopy::kCopy, {}}
                : launchers::PrefixVerdict{GameCopy::kFileMissing, FailureReason(registry, file)}};
  }
  GameFile game{registered, file.host_path(), file.fault(), file.size(), GameFile::NotOpenable{}};
  launchers::PrefixVerdict verdict{GameCopy::kCopy, {}};
  switch (target) {
    case TargetState::kNotOpenable: {
      struct stat info;
      const bool gone = file.lease() != PosixTargetFile::Lease::kInUse &&
                        ::stat(game.host_path.c_str(), &info) != 0 &&
                        (errno == ENOENT || errno == ENOTDIR);
      game.found = GameFile::NotOpenable{gone};
      if (gone) verdict = {GameCopy::kFileMissing, FailureReason(registry, file)};
      break;
    }
    case TargetState::kUnsupported:
      game.found = GameFile::Unsupported{};
      verdict = {GameCopy::kUnsupported, FailureReason(registry, file)};
      break;
    case TargetState::kUnreadable:
      // The release's length, its file there: a run tries it and says what the read said.
      game.found = GameFile::Unreadable{};
      break;
    case TargetState::kNotPatched:
    case TargetState::kPatched:
      // What a run would meet writing it, which a look that only reads does not.
      game.found = GameFile::Release{target == TargetState::kPatched,
                                     PosixTargetFile::WhyNotWritable(game.host_path)};
      break;
  }
  return {std::move(game), std::move(verdict)};
}

launchers::PrefixVerdict JudgePrefix(const std::string& prefix) {
  return ExaminePrefix(prefix).verdict;
}

bool RefusesOnlyWriting(int error) { return error == EROFS || error == EACCES || error == EPERM; }

bool NothingToWrite(const WineTargetFile& file, const GamePath& path) {
  if (!file.fault() || file.fault()->problem != WineTargetFile::Problem::kSystemError ||
      !RefusesOnlyWriting(file.fault()->error)) {
    return false;
  }
  WineTargetFile reader(file.prefix(), WineTargetFile::Access::kReadOnly);
  return InspectTarget(reader, path) == TargetState::kPatched &&
         reader.host_path() == file.host_path();
}

}  // namespace quillbax
