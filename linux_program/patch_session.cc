#include "linux_program/patch_session.h"

#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "linux_program/command_line.h"
#include "linux_program/desktop_dialog.h"
#include "linux_program/dialog.h"
#include "linux_program/failure_reason.h"
#include "linux_program/prefix_report.h"
#include "linux_program/search_progress.h"
#include "linux_program/terminal_text.h"
#include "linux_program/texts.h"
#include "patch/messages.h"
#include "patch/run.h"
#include "platform/registry-posix.h"
#include "platform/target_file-posix.h"

namespace quillbax {
namespace {

// The dialog this run's messages go to: a desktop dialog on `desktop` when started from the
// desktop, the terminal's streams otherwise (where the person may be waited for only if
// `desktop` is no script's choice). `reason` says why a run ended in an error.
template <typename Body>
int WithDialog(const std::optional<Displays>& desktop, bool interactive,
               const std::function<std::string()>& reason, Body body) {
  TerminalDialog terminal(reason, interactive);
  if (!desktop) return body(static_cast<Dialog&>(terminal));
  DesktopDialog dialog(*desktop, terminal, reason);
  return body(static_cast<Dialog&>(dialog));
}

int Patch(const std::optional<Displays>& desktop, bool interactive, const std::string& prefix) {
  WinePrefixRegistry registry(prefix);
  WineTargetFile file(prefix);
  return WithDialog(
      desktop, interactive, [&] { return FailureReason(registry, file); },
      [&](Dialog& dialog) { return TerminalExitStatus(Run(registry, file, dialog)); });
}

}  // namespace

int PatchTheGame(const launchers::PrefixSources& sources, bool interactive) {
  // Started from the desktop, the player cannot pass --prefix and sees no standard error: the
  // questions a terminal answers with a command line are put in dialogs instead. A script that
  // says --non-interactive gets the terminal's answers whatever the display.
  const std::optional<Displays> desktop = interactive ? DesktopSession() : std::nullopt;
  SearchProgressReport progress(desktop);
  const launchers::PrefixDecision decision =
      launchers::DecidePrefix(sources, JudgePrefix, std::ref(progress));
  progress.Close();
  using Answer = DesktopAnswer::Kind;
  if (const auto* one = std::get_if<launchers::OnePrefix>(&decision)) {
    ReportLeftBehind(one->left_behind);
    if (one->searched()) ReportFoundPrefix(one->prefix);
    return Patch(desktop, interactive, one->prefix.folder);
  }
  if (const auto* several = std::get_if<launchers::SeveralPrefixes>(&decision)) {
    ReportLeftBehind(several->left_behind);
    if (desktop) {
      const DesktopAnswer answer = AskWhichPrefix(*desktop, several->prefixes);
      if (answer.kind == Answer::kPicked) {
        ReportFoundPrefix(several->prefixes[answer.index]);
        return Patch(desktop, interactive, several->prefixes[answer.index].folder);
      }
      if (answer.kind == Answer::kCancelled) {
        SayOnStandardError(Say(texts::kChoiceCancelled));
        return kUsageExitStatus;
      }
    }
    return ReportSeveralPrefixes(several->prefixes);
  }
  if (desktop) {
    // It starts in the home folder the search started from, where there is one.
    const DesktopAnswer answer =
        AskForPrefixFolder(*desktop, sources.user_folders ? sources.user_folders->home + "/" : "/");
    if (answer.kind == Answer::kPicked) return Patch(desktop, interactive, answer.folder);
  }
  const std::string why = NoPrefixReason(std::get<launchers::NoPrefix>(decision));
  return WithDialog(
      desktop, interactive, [&] { return why; },
      [](Dialog& dialog) {
        return TerminalExitStatus(ShowOutcome(Outcome::kNotRegistered, dialog));
      });
}

}  // namespace quillbax
