#include "linux_program/prefix_report.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>
#include <variant>

#include "linux_desktop/search_progress.h"
#include "linux_program/command_line.h"
#include "linux_program/failure_reason.h"
#include "linux_program/file_digest.h"
#include "linux_program/named_prefix.h"
#include "linux_program/overloaded.h"
#include "linux_program/prefix_state.h"
#include "linux_texts/system_error.h"
#include "linux_texts/terminal_text.h"
#include "linux_texts/texts.h"
#include "patch/patcher.h"
#include "wine_prefix/prefix_registry.h"
#include "wine_prefix/wine_path.h"

namespace quillbax {
namespace {

// A prefix's holding in words for --list, a line each, each starting with `indent`.
class Worded {
 public:
  explicit Worded(std::string indent) : indent_(std::move(indent)) {}

  std::string operator()(const NotRegistered& none) const {
    // Not registered is said once, not "not registered: … not registered there".
    if (none.fault && none.fault->problem == WinePrefixRegistry::Problem::kNotRegistered) {
      return Line(texts::kListNoEntry, {});
    }
    return Line(texts::kListNotRegistered, {Shown(HiveProblem(none.hive, none.fault))});
  }
  std::string operator()(const NoGamePath&) const { return Line(texts::kListNoPath, {}); }
  std::string operator()(const NoGameFile& none) const {
    return Registered(none.registered) + Line(texts::kListNoFile, {Explain(none.refusal)});
  }
  std::string operator()(const GameFile& game) const {
    std::string text =
        Registered(game.registered) + Line(texts::kListRuns, {Shown(game.host_path)});
    if (!std::holds_alternative<GameFile::NotOpenable>(game.found) && game.size) {
      const std::optional<std::string> digest = Sha256OfFile(game.host_path);
      text += Line(texts::kListFile, {ByteCount(*game.size), digest ? *digest : "?"});
    }
    const std::string problem = Shown(FileProblem(game.host_path, game.fault));
    return text +
           std::visit(
               Overloaded{
                   [&](const GameFile::NotOpenable& none) {
                     return Line(none.gone ? texts::kListGone : texts::kListCannotPatch, {problem});
                   },
                   [&](const GameFile::Unsupported&) { return Line(texts::kListUnsupported, {}); },
                   [&](const GameFile::Unreadable&) {
                     return Line(texts::kListUnreadable, {problem});
                   },
                   [&](const GameFile::Release& release) {
                     std::string lines =
                         Line(release.patched ? texts::kListPatched : texts::kListNotPatched, {});
                     if (release.patched && RefusesOnlyWriting(release.write_error)) {
                       lines += Line(texts::kListNothingToWrite, {});
                     } else if (release.write_error != 0) {
                       lines += Line(
                           texts::kListNotWritable,
                           {Shown(game.host_path + ": " + SystemErrorWords(release.write_error))});
                     }
                     return lines;
                   },
               },
               game.found);
  }

 private:
  std::string Line(const Text& text, std::initializer_list<std::string_view> values) const {
    return indent_ + Say(text, values) + "\n";
  }
  std::string Registered(const std::optional<std::string>& registered) const {
    return Line(texts::kListRegistered,
                {registered ? Shown(*registered) : Say(texts::kListNotUnicode)});
  }

  std::string indent_;
};

// The prefix passed over as `left`, and why, in a line, from what `judged` found there.
std::string LeftBehindLine(const launchers::LeftBehind& left, const PrefixJudge& judged) {
  return Say(texts::kLeftBehind, {Shown(left.prefix.folder), left.prefix.launcher,
                                  LeftBehindReason(judged.state(left.prefix.folder))});
}

// Which prefix a run takes, for --list: a line, and a line for each one passed over
// (LeftBehindLine).
std::string Taken(const launchers::PrefixDecision& decision, const PrefixJudge& judged) {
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
      text += "  " + LeftBehindLine(left, judged) + "\n";
    }
  }
  return text;
}

}  // namespace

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

std::string NoPrefixDesktopReason(const launchers::NoPrefix& none, bool chooser_offered) {
  std::string found;
  switch (none.why) {
    case launchers::NoPrefix::Why::kRelativeWinePrefix:
      found = Say(texts::kRelativeWinePrefix);
      break;
    case launchers::NoPrefix::Why::kNoHome:
      found = Say(texts::kNoHomeOnDesktop);
      break;
    case launchers::NoPrefix::Why::kNotFound:
      found = none.prefixes_found == 0
                  ? Say(texts::kNoPrefixFoundOnDesktop)
                  : Say(texts::kNotFoundOnDesktop, {std::to_string(none.prefixes_found)});
      break;
  }
  return found + "\n" + Say(chooser_offered ? texts::kPickTheFolder : texts::kNoFolderChooser);
}

void ReportFoundPrefix(const launchers::FoundPrefix& prefix, bool copy) {
  SayOnStandardError(Say(copy ? texts::kFoundIn : texts::kOnlyLeftBehind,
                         {Shown(prefix.folder), prefix.launcher}));
}

void ReportLeftBehind(const std::vector<launchers::LeftBehind>& left_behind,
                      const PrefixJudge& judged) {
  for (const launchers::LeftBehind& left : left_behind) {
    SayOnStandardError(LeftBehindLine(left, judged));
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
    // The prefix a run takes, found as a run finds it.
    if (sources.wine_prefix->starts_with("/")) {
      const NamedPrefix taken = TakeNamedPrefix(*sources.wine_prefix);
      if (const std::string* prefix = taken.prefix()) {
        if (const std::string note = TakenPrefixNote(taken); !note.empty()) {
          text += "  " + note + "\n";
        }
        text += std::visit(Worded("  "), ExaminePrefix(*prefix));
      } else {
        text += "  " + NoPrefixThere(taken) + "\n";
      }
    }
    text += "\n";
  }
  if (!sources.user_folders) {
    text += Say(texts::kListNoHome) + "\n";
  } else {
    // What was found first, then where it was looked for.
    const launchers::PrefixSearch search = launchers::FindLauncherPrefixes(*sources.user_folders);
    text += Say(texts::kListFound, {std::to_string(search.prefixes.size())}) + "\n";
    std::size_t copies = 0, left_behind = 0;
    // Each prefix is looked at once, by the judge the decision below is given what it found.
    PrefixJudge judge;
    // A slow look says so on a terminal, as a run's search does; the report is on standard
    // output, which stays clean of it.
    SearchProgressReport progress(std::nullopt);
    std::size_t looked_into = 0;
    for (const launchers::FoundPrefix& prefix : search.prefixes) {
      text += "  " + Shown(prefix.folder) + " (" + prefix.launcher + ")\n";
      const launchers::GameCopy copy = judge(prefix.folder);
      progress(++looked_into);
      text += std::visit(Worded("    "), judge.state(prefix.folder));
      // Counted as the decision counts them.
      if (copy == launchers::GameCopy::kCopy) {
        ++copies;
      } else if (copy != launchers::GameCopy::kNotRegistered) {
        ++left_behind;
      }
    }
    progress.Close();
    // Appended piece by piece: GCC 12 at -O3 takes "\n" + string for an overlapping copy
    // (a false -Wrestrict).
    text += '\n';
    text += Say(texts::kListHolding, {std::to_string(copies), std::to_string(left_behind)});
    text += '\n';
    // Which a run would take, by the rule a run follows; where $WINEPREFIX is set, the run
    // takes that instead, as said above.
    if (!sources.wine_prefix) {
      text += Taken(launchers::DecideAmong(search.prefixes,
                                           [&judge](const std::string& prefix) {
                                             return Verdict(judge.state(prefix));
                                           }),
                    judge);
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
