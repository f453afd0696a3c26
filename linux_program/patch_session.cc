#include "linux_program/patch_session.h"

#include <optional>
#include <string>
#include <variant>

#include "linux_desktop/desktop_dialog.h"
#include "linux_desktop/search_progress.h"
#include "linux_program/command_line.h"
#include "linux_program/failure_reason.h"
#include "linux_program/named_prefix.h"
#include "linux_program/prefix_report.h"
#include "linux_program/prefix_state.h"
#include "linux_texts/dialog.h"
#include "linux_texts/system_error.h"
#include "linux_texts/terminal_text.h"
#include "linux_texts/texts.h"
#include "patch/game_location.h"
#include "patch/messages.h"
#include "patch/patcher.h"
#include "patch/run.h"
#include "wine_prefix/prefix_file.h"
#include "wine_prefix/prefix_registry.h"

namespace quillbax {
namespace {

// Tells `outcome` in one dialog, with `why` after an error: a desktop dialog on `desktop` when
// started from the desktop (its box showing `desktop_why` instead where there is one: the
// desktop's words where the terminal's give commands), the terminal's streams otherwise (where
// the person may be waited for only if `interactive`); the exit status.
int Tell(const std::optional<Displays>& desktop, bool interactive, Outcome outcome,
         const std::string& why, const std::string& desktop_why = {}) {
  TerminalDialog terminal(why, interactive);
  if (!desktop) return TerminalExitStatus(ShowOutcome(outcome, terminal));
  DesktopDialog dialog(*desktop, terminal, why, desktop_why);
  return TerminalExitStatus(ShowOutcome(outcome, dialog));
}

// Patches the game in the prefix that `folder` is or is inside, as TakeNamedPrefix finds it.
int Patch(const std::optional<Displays>& desktop, bool interactive, const std::string& folder) {
  const NamedPrefix taken = TakeNamedPrefix(folder);
  if (!taken.prefix()) {
    return Tell(desktop, interactive, Outcome::kNotRegistered, NoPrefixThere(taken));
  }
  if (const std::string note = TakenPrefixNote(taken); !note.empty()) SayOnStandardError(note);
  const std::string& prefix = *taken.prefix();
  // The registration stays open until the message is dismissed, as a run keeps it; in a
  // prefix's hive that holds nothing open.
  WinePrefixRegistry registry(prefix);
  WineTargetFile file(prefix);
  GamePath path;
  const std::optional<Outcome> unlocated = LocateGame(registry, path);
  const Outcome outcome = unlocated ? *unlocated : ApplyPatch(file, path);
  // A file that may not be written but already holds the patch (a Windows partition mounted
  // read-only, a game patched earlier) needs nothing: the music is on.
  if (outcome == Outcome::kNotOpenable && NothingToWrite(file, path)) {
    return Tell(desktop, interactive, Outcome::kPatched,
                Shown(Say(texts::kAlreadyOn, {file.host_path()})));
  }
  const std::string why = outcome == Outcome::kPatched ? "" : FailureReason(registry, file);
  return Tell(desktop, interactive, outcome, why);
}

}  // namespace

int PatchTheGame(const launchers::PrefixSources& sources, bool interactive,
                 const std::string& command) {
  // Started from the desktop, the player cannot pass --prefix and sees no standard error: the
  // questions a terminal answers with a command line are put in dialogs instead. A script that
  // says --non-interactive gets the terminal's answers whatever the display.
  const std::optional<Displays> desktop = interactive ? DesktopSession() : std::nullopt;
  SearchProgressReport progress(desktop);
  // It keeps what each prefix holds, which the prefixes passed over are worded from.
  PrefixJudge judge;
  const launchers::PrefixDecision decision =
      launchers::DecidePrefix(sources, std::ref(judge), std::ref(progress));
  progress.Close();
  using Answer = DesktopAnswer::Kind;
  if (const auto* one = std::get_if<launchers::OnePrefix>(&decision)) {
    ReportLeftBehind(one->left_behind, judge);
    if (one->searched()) ReportFoundPrefix(one->prefix, one->copy);
    return Patch(desktop, interactive, one->prefix.folder);
  }
  if (const auto* several = std::get_if<launchers::SeveralPrefixes>(&decision)) {
    ReportLeftBehind(several->left_behind, judge);
    if (desktop) {
      const DesktopAnswer answer = AskWhichPrefix(*desktop, several->prefixes);
      if (answer.kind == Answer::kPicked) {
        ReportFoundPrefix(several->prefixes[answer.index], true);
        return Patch(desktop, interactive, several->prefixes[answer.index].folder);
      }
      if (answer.kind == Answer::kCancelled) {
        SayOnStandardError(Say(texts::kChoiceCancelled));
        return kUsageExitStatus;
      }
    }
    return ReportSeveralPrefixes(several->prefixes, command);
  }
  const auto& none = std::get<launchers::NoPrefix>(decision);
  if (!desktop) {
    return Tell(desktop, interactive, Outcome::kNotRegistered, NoPrefixReason(none, command));
  }
  // It starts in the home folder the search started from, where there is one.
  const DesktopAnswer answer =
      AskForPrefixFolder(*desktop, sources.user_folders ? sources.user_folders->home + "/" : "/");
  if (answer.kind == Answer::kPicked) return Patch(desktop, interactive, answer.folder);
  // The player gets the next steps a desktop offers; the session's log, the commands.
  return Tell(desktop, interactive, Outcome::kNotRegistered, NoPrefixReason(none, command),
              NoPrefixDesktopReason(none, answer.kind == Answer::kCancelled));
}

}  // namespace quillbax
