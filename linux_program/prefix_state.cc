#include "linux_program/prefix_state.h"

#include <sys/stat.h>

#include <cerrno>

#include "linux_program/failure_reason.h"
#include "patch/game_location.h"
#include "patch/game_path.h"
#include "text/utf8.h"
#include "wine_prefix/prefix_file.h"
#include "wine_prefix/prefix_registry.h"

namespace quillbax {

PrefixState ExaminePrefix(const std::string& prefix) {
  using launchers::GameCopy;
  PrefixState state;
  WinePrefixRegistry registry(prefix);
  WineTargetFile file(prefix, WineTargetFile::Access::kReadOnly);
  GamePath path;
  const std::optional<Outcome> failure = LocateGame(registry, path);
  if (failure == Outcome::kNotRegistered) {
    state.hive_problem = HiveProblem(registry);
    state.no_entry = registry.fault() &&
                     registry.fault()->problem == WinePrefixRegistry::Problem::kNotRegistered;
    return state;
  }
  if (failure || path.empty()) {
    state.registration = PrefixState::Registration::kNoGamePath;
    state.verdict = {GameCopy::kFileMissing, FailureReason(registry, file)};
    return state;
  }
  state.registration = PrefixState::Registration::kRegistered;
  const std::optional<std::string> shown = Utf16ToUtf8(path.view());
  state.registered = shown.value_or("");
  state.registered_unicode = shown.has_value();
  // The path is resolved once, by the file's own open, as a run's open resolves it.
  state.target = InspectTarget(file, path);
  if (file.refusal()) {
    state.refusal = file.refusal();
    // Files whose names differ only in case are there; Wine runs one of them.
    state.verdict =
        state.refusal == wine::PathRefusal::kAmbiguousCase
            ? launchers::PrefixVerdict{GameCopy::kCopy, {}}
            : launchers::PrefixVerdict{GameCopy::kFileMissing, FailureReason(registry, file)};
    return state;
  }
  state.host_path = file.host_path();
  state.size = file.size();
  state.file_problem = FileProblem(file);
  state.verdict = {GameCopy::kCopy, {}};
  switch (state.target) {
    case TargetState::kNotOpenable: {
      struct stat info;
      state.gone = file.lease() != PosixTargetFile::Lease::kInUse &&
                   ::stat(state.host_path->c_str(), &info) != 0 &&
                   (errno == ENOENT || errno == ENOTDIR);
      if (state.gone) state.verdict = {GameCopy::kFileMissing, FailureReason(registry, file)};
      break;
    }
    case TargetState::kUnsupported:
      state.verdict = {GameCopy::kUnsupported, FailureReason(registry, file)};
      break;
    case TargetState::kUnreadable:
      // The release's length, its file there: a run tries it and says what the read said.
      break;
    case TargetState::kNotPatched:
    case TargetState::kPatched:
      // What a run would meet writing it, which a look that only reads does not.
      state.write_error = PosixTargetFile::WhyNotWritable(*state.host_path);
      break;
  }
  return state;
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
