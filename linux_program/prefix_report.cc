#include "linux_program/prefix_report.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <utility>
#include <variant>

#include "linux_program/command_line.h"
#include "linux_program/failure_reason.h"
#include "linux_program/file_digest.h"
#include "linux_program/system_error.h"
#include "linux_program/terminal_text.h"
#include "linux_program/texts.h"
#include "patch/game_location.h"
#include "patch/game_path.h"
#include "patch/patcher.h"
#include "platform/registry-posix.h"
#include "platform/target_file-posix.h"
#include "text/utf8.h"
#include "wine_prefix/wine_path.h"

namespace quillbax {
namespace {

// What a patch would find in a prefix: a line each, and what the prefix holds of the game.
struct PrefixState {
  std::string text;
  launchers::PrefixVerdict verdict;
};

// Each line of it starting with `indent`; the hive is read once.
PrefixState StateOf(const std::string& prefix, const std::string& indent) {
  using launchers::GameCopy;
  const auto line = [&indent](const Text& text, std::initializer_list<std::string_view> values) {
    return indent + Say(text, values) + "\n";
  };
  WinePrefixRegistry registry(prefix);
  WineTargetFile file(prefix, WineTargetFile::Access::kReadOnly);
  GamePath path;
  if (const std::optional<Outcome> failure = LocateGame(registry, path)) {
    if (*failure == Outcome::kNotRegistered) {
      // Not registered is said once, not "not registered: … not registered there".
      if (registry.problem() == WinePrefixRegistry::Problem::kNotRegistered) {
        return {line(texts::kListNoEntry, {}), {}};
      }
      return {line(texts::kListNotRegistered, {Shown(HiveProblem(registry))}), {}};
    }
    return {line(texts::kListNoPath, {}), {GameCopy::kFileMissing, FailureReason(registry, file)}};
  }
  const std::optional<std::string> windows_path = Utf16ToUtf8(path.view());
  std::string text = line(texts::kListRegistered,
                          {windows_path ? Shown(*windows_path) : Say(texts::kListNotUnicode)});
  wine::PathRefusal why = wine::PathRefusal::kNoPrefix;
  const std::optional<std::string> host = wine::ResolveWinePath(prefix, path.view(), &why);
  if (!host) {
    text += line(texts::kListNoFile, {Explain(why)});
    // Files whose names differ only in case are there; Wine runs one of them.
    if (why == wine::PathRefusal::kAmbiguousCase) return {text, {GameCopy::kCopy, {}}};
    file.Open(path);
    return {text, {GameCopy::kFileMissing, FailureReason(registry, file)}};
  }
  text += line(texts::kListRuns, {Shown(*host)});
  const TargetState state = InspectTarget(file, path);
  if (state != TargetState::kNotOpenable && file.size()) {
    const std::optional<std::string> digest = Sha256OfFile(*host);
    text += line(texts::kListFile, {ByteCount(*file.size()), digest ? *digest : "?"});
  }
  // What a run would meet writing it, which a look that only reads does not.
  const auto unwritable = [&] {
    const int error = PosixTargetFile::WhyNotWritable(*host);
    return error == 0 ? std::string()
                      : line(texts::kListNotWritable,
                             {Shown(file.host_path() + ": " + SystemErrorWords(error))});
  };
  switch (state) {
    case TargetState::kNotOpenable: {
      struct stat info;
      const bool gone = file.lease() != PosixTargetFile::Lease::kInUse &&
                        ::stat(host->c_str(), &info) != 0 && (errno == ENOENT || errno == ENOTDIR);
      if (gone) {
        return {text + line(texts::kListGone, {Shown(FileProblem(file))}),
                {GameCopy::kFileMissing, FailureReason(registry, file)}};
      }
      return {text + line(texts::kListCannotPatch, {Shown(FileProblem(file))}),
              {GameCopy::kCopy, {}}};
    }
    case TargetState::kUnsupported:
      return {text + line(texts::kListUnsupported, {}),
              {GameCopy::kUnsupported, FailureReason(registry, file)}};
    case TargetState::kUnreadable:
      // The release's length, its file there: a run tries it and says what the read said.
      return {text + line(texts::kListUnreadable, {Shown(FileProblem(file))}),
              {GameCopy::kCopy, {}}};
    case TargetState::kNotPatched:
      return {text + line(texts::kListNotPatched, {}) + unwritable(), {GameCopy::kCopy, {}}};
    case TargetState::kPatched:
      return {text + line(texts::kListPatched, {}) + unwritable(), {GameCopy::kCopy, {}}};
  }
  return {text, {GameCopy::kCopy, {}}};
}

// Which prefix a run takes, for --list: a line, and a line for each one passed over.
std::string Taken(const launchers::PrefixDecision& decision) {
  std::string text;
  const std::vector<launchers::LeftBehind>* left_behind = nullptr;
  if (const auto* one = std::get_if<launchers::OnePrefix>(&decision)) {
    text += Say(texts::kListTaken, {Shown(one->prefix.folder), one->prefix.launcher}) + "\n";
    left_behind = &one->left_behind;
  } else if (const auto* several = std::get_if<launchers::SeveralPrefixes>(&decision)) {
    text += Say(texts::kListWouldAsk, {std::to_string(several->prefixes.size())}) + "\n";
    left_behind = &several->left_behind;
  }
  if (left_behind) {
    for (const launchers::LeftBehind& left : *left_behind) {
      text += "  " +
              Say(texts::kLeftBehind,
                  {Shown(left.prefix.folder), left.prefix.launcher, left.verdict.why}) +
              "\n";
    }
  }
  return text;
}

}  // namespace

launchers::PrefixVerdict JudgePrefix(const std::string& prefix) {
  return StateOf(prefix, "").verdict;
}

std::string NoPrefixReason(const launchers::NoPrefix& none, const std::string& command) {
  switch (none.why) {
    case launchers::NoPrefix::Why::kRelativeWinePrefix:
      return Say(texts::kRelativeWinePrefix);
    case launchers::NoPrefix::Why::kNoHome:
      return Say(texts::kNoHome);
    case launchers::NoPrefix::Why::kNotFound:
      if (none.prefixes_found == 0) return Say(texts::kNoPrefixFound, {command, command});
      return Say(texts::kNotFound, {std::to_string(none.prefixes_found), command, command});
  }
  return {};
}

void ReportFoundPrefix(const launchers::FoundPrefix& prefix, bool copy) {
  SayOnStandardError(Say(copy ? texts::kFoundIn : texts::kOnlyLeftBehind,
                         {Shown(prefix.folder), prefix.launcher}));
}

void ReportLeftBehind(const std::vector<launchers::LeftBehind>& left_behind) {
  for (const launchers::LeftBehind& left : left_behind) {
    SayOnStandardError(Say(texts::kLeftBehind,
                           {Shown(left.prefix.folder), left.prefix.launcher, left.verdict.why}));
  }
}

int ReportSeveralPrefixes(const std::vector<launchers::FoundPrefix>& several,
                          const std::string& command) {
  SayOnStandardError(Say(texts::kSeveral, {std::to_string(several.size())}));
  for (const launchers::FoundPrefix& prefix : several) {
    std::fprintf(stderr, "  %s --prefix %s    # %s\n", ForTerminal(command).c_str(),
                 ForTerminal(ShellWord(prefix.folder)).c_str(),
                 ForTerminal(prefix.launcher).c_str());
  }
  return kUsageExitStatus;  // the command needs to say more
}

int ListPrefixes(const launchers::PrefixSources& sources) {
  std::string text;
  if (sources.wine_prefix) {
    text += Say(texts::kListWinePrefix, {Shown(*sources.wine_prefix)}) + "\n";
    if (sources.wine_prefix->starts_with("/")) text += StateOf(*sources.wine_prefix, "  ").text;
    text += "\n";
  }
  if (!sources.user_folders) {
    text += Say(texts::kListNoHome) + "\n";
  } else {
    // What was found first, then where it was looked for.
    const launchers::PrefixSearch search = launchers::FindLauncherPrefixes(*sources.user_folders);
    text += Say(texts::kListFound, {std::to_string(search.prefixes.size())}) + "\n";
    std::size_t copies = 0, left_behind = 0;
    std::map<std::string, launchers::PrefixVerdict> verdicts;
    for (const launchers::FoundPrefix& prefix : search.prefixes) {
      text += "  " + Shown(prefix.folder) + " (" + prefix.launcher + ")\n";
      PrefixState state = StateOf(prefix.folder, "    ");
      text += state.text;
      // Counted as the decision counts them.
      if (state.verdict.copy == launchers::GameCopy::kCopy) {
        ++copies;
      } else if (state.verdict.copy != launchers::GameCopy::kNotRegistered) {
        ++left_behind;
      }
      verdicts[prefix.folder] = std::move(state.verdict);
    }
    // Appended piece by piece: GCC 12 at -O3 takes "\n" + string for an overlapping copy
    // (a false -Wrestrict).
    text += '\n';
    text += Say(texts::kListHolding, {std::to_string(copies), std::to_string(left_behind)});
    text += '\n';
    // Which a run would take, by the rule a run follows; where $WINEPREFIX is set, the run
    // takes that instead, as said above.
    if (!sources.wine_prefix) {
      text += Taken(launchers::DecideAmong(
          search.prefixes, [&](const std::string& prefix) { return verdicts.at(prefix); }));
    }
    text += '\n';
    text += Say(texts::kListPlaces) + "\n";
    for (const launchers::PlaceLookedIn& place : search.looked_in) {
      text += "  " + place.launcher + ": " + Shown(place.place) + "\n";
    }
  }
  if (const int error = WriteStandardOutput(text); error != 0) {
    SayOnStandardError(Say(texts::kListNotWritten, {SystemErrorWords(error)}));
    return 1;
  }
  return 0;
}

}  // namespace quillbax
