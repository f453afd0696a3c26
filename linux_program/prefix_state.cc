#include "linux_program/prefix_state.h"

#include <sys/stat.h>

#include <cerrno>

#include "linux_program/overloaded.h"
#include "patch/game_location.h"
#include "patch/game_path.h"
#include "text/utf8.h"
#include "wine_prefix/prefix_file.h"
#include "wine_prefix/prefix_registry.h"

namespace quillbax {

PrefixState ExaminePrefix(const std::string& prefix) {
  WinePrefixRegistry registry(prefix);
  WineTargetFile file(prefix, WineTargetFile::Access::kReadOnly);
  GamePath path;
  const std::optional<Outcome> failure = LocateGame(registry, path);
  if (failure == Outcome::kNotRegistered) {
    return NotRegistered{registry.hive_path(), registry.fault()};
  }
  if (failure || path.empty()) return NoGamePath{registry.hive_path()};
  const std::optional<std::string> registered = Utf16ToUtf8(path.view());
  // The path is resolved once, by the file's own open, as a run's open resolves it.
  const TargetState target = InspectTarget(file, path);
  if (file.refusal()) return NoGameFile{prefix, registered, *file.refusal()};
  GameFile game{registered, file.host_path(), file.fault(), file.size(), GameFile::NotOpenable{}};
  switch (target) {
    case TargetState::kNotOpenable: {
      struct stat info;
      const bool gone = file.lease() != PosixTargetFile::Lease::kInUse &&
                        ::stat(game.host_path.c_str(), &info) != 0 &&
                        (errno == ENOENT || errno == ENOTDIR);
      game.found = GameFile::NotOpenable{gone};
      break;
    }
    case TargetState::kUnsupported:
      game.found = GameFile::Unsupported{};
      break;
    case TargetState::kUnreadable:
      game.found = GameFile::Unreadable{};
      break;
    case TargetState::kNotPatched:
    case TargetState::kPatched:
      // What a run would meet writing it, which a look that only reads does not.
      game.found = GameFile::Release{target == TargetState::kPatched,
                                     PosixTargetFile::WhyNotWritable(game.host_path)};
      break;
  }
  return game;
}

launchers::GameCopy Verdict(const PrefixState& state) {
  using launchers::GameCopy;
  const auto of_file = Overloaded{
      [](const GameFile::NotOpenable& none) {
        return none.gone ? GameCopy::kFileMissing : GameCopy::kCopy;
      },
      [](const GameFile::Unsupported&) { return GameCopy::kUnsupported; },
      // The release's length, its file there: a run tries it and says what the read said.
      [](const GameFile::Unreadable&) { return GameCopy::kCopy; },
      [](const GameFile::Release&) { return GameCopy::kCopy; },
  };
  return std::visit(
      Overloaded{
          [](const NotRegistered&) { return GameCopy::kNotRegistered; },
          [](const NoGamePath&) { return GameCopy::kFileMissing; },
          [](const NoGameFile& none) {
            // Files whose names differ only in case are there; Wine runs one of them.
            return none.refusal == wine::PathRefusal::kAmbiguousCase ? GameCopy::kCopy
                                                                     : GameCopy::kFileMissing;
          },
          [&of_file](const GameFile& game) { return std::visit(of_file, game.found); },
      },
      state);
}

launchers::GameCopy PrefixJudge::operator()(const std::string& prefix) {
  return Verdict(states_.insert_or_assign(prefix, ExaminePrefix(prefix)).first->second);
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
