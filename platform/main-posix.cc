#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "launchers/prefix_decision.h"
#include "patch/messages.h"
#include "patch/run.h"
#include "platform/command_line-posix.h"
#include "platform/desktop_dialog-posix.h"
#include "platform/dialog-posix.h"
#include "platform/failure_reason-posix.h"
#include "platform/prefix_report-posix.h"
#include "platform/registry-posix.h"
#include "platform/target_file-posix.h"
#include "platform/terminal_text-posix.h"
#include "platform/texts-posix.h"
#include "platform/user_folders-posix.h"

namespace {

// The dialog this run's messages go to: a desktop dialog on `desktop` when started from the
// desktop, the terminal's streams otherwise (where the person may be waited for only if
// `desktop` is no script's choice). `reason` says why a run ended in an error.
template <typename Body>
int WithDialog(const std::optional<quillbax::Displays>& desktop, bool interactive,
               const std::function<std::string()>& reason, Body body) {
  quillbax::TerminalDialog terminal(reason, interactive);
  if (!desktop) return body(static_cast<quillbax::Dialog&>(terminal));
  quillbax::DesktopDialog dialog(*desktop, terminal, reason);
  return body(static_cast<quillbax::Dialog&>(dialog));
}

int Patch(const std::optional<quillbax::Displays>& desktop, bool interactive,
          const std::string& prefix) {
  quillbax::WinePrefixRegistry registry(prefix);
  quillbax::WineTargetFile file(prefix);
  return WithDialog(
      desktop, interactive, [&] { return quillbax::FailureReason(registry, file); },
      [&](quillbax::Dialog& dialog) {
        return quillbax::TerminalExitStatus(quillbax::Run(registry, file, dialog));
      });
}

}  // namespace

// Patches the game installed in a Wine prefix: the one named, or the one that holds it.
int main(int argc, char** argv) {
  // Process policy, decided once here. A closed pipe on standard output must not end the run:
  // the exit status tells what happened to the game file. And the file layer's lease makes the
  // kernel send SIGIO when another process opens the game file; ignored, that process waits
  // for our close instead of the signal ending the patch half done.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGIO, SIG_IGN);

  quillbax::Request request;
  if (const std::optional<int> status = quillbax::AnswerCommandLine(argc, argv, request)) {
    return *status;
  }
  const quillbax::launchers::PrefixSources sources =
      quillbax::PrefixSourcesOfThisProcess(request.prefix);
  if (request.list) return quillbax::ListPrefixes(sources);

  const quillbax::launchers::PrefixDecision decision =
      quillbax::launchers::DecidePrefix(sources, quillbax::JudgePrefix);
  // Started from the desktop, the player cannot pass --prefix and sees no standard error: the
  // questions a terminal answers with a command line are put in dialogs instead. A script that
  // says --non-interactive gets the terminal's answers whatever the display.
  const bool interactive = request.interactive;
  const std::optional<quillbax::Displays> desktop =
      interactive ? quillbax::DesktopSession() : std::nullopt;
  using Answer = quillbax::DesktopAnswer::Kind;
  if (const auto* one = std::get_if<quillbax::launchers::OnePrefix>(&decision)) {
    quillbax::ReportLeftBehind(one->left_behind);
    if (one->searched()) quillbax::ReportFoundPrefix(one->prefix);
    return Patch(desktop, interactive, one->prefix.folder);
  }
  if (const auto* several = std::get_if<quillbax::launchers::SeveralPrefixes>(&decision)) {
    quillbax::ReportLeftBehind(several->left_behind);
    if (desktop) {
      const quillbax::DesktopAnswer answer = quillbax::AskWhichPrefix(*desktop, several->prefixes);
      if (answer.kind == Answer::kPicked) {
        quillbax::ReportFoundPrefix(several->prefixes[answer.index]);
        return Patch(desktop, interactive, several->prefixes[answer.index].folder);
      }
      if (answer.kind == Answer::kCancelled) {
        quillbax::SayOnStandardError(quillbax::Say(quillbax::texts::kChoiceCancelled));
        return quillbax::kUsageExitStatus;
      }
    }
    return quillbax::ReportSeveralPrefixes(several->prefixes);
  }
  if (desktop) {
    // It starts in the home folder the search started from, where there is one.
    const quillbax::DesktopAnswer answer = quillbax::AskForPrefixFolder(
        *desktop, sources.user_folders ? sources.user_folders->home + "/" : "/");
    if (answer.kind == Answer::kPicked) return Patch(desktop, interactive, answer.folder);
  }
  const std::string why =
      quillbax::NoPrefixReason(std::get<quillbax::launchers::NoPrefix>(decision));
  return WithDialog(
      desktop, interactive, [&] { return why; },
      [](quillbax::Dialog& dialog) {
        return quillbax::TerminalExitStatus(
            quillbax::ShowOutcome(quillbax::Outcome::kNotRegistered, dialog));
      });
}
