#ifndef QUILLBAX_LINUX_PROGRAM_COMMAND_LINE_H_
#define QUILLBAX_LINUX_PROGRAM_COMMAND_LINE_H_

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quillbax {

// The exit status of a command that needs to say more: wrong arguments, or several prefixes to
// choose from (EX_USAGE).
inline constexpr int kUsageExitStatus = 64;

enum class Command {
  kPatch,       // no arguments, or --prefix DIR: patch the game
  kHelp,        // --help
  kVersion,     // --version
  kList,        // --list: where the game is, changing nothing
  kUsageError,  // anything else; nothing is touched
};

struct ParsedCommandLine {
  Command command = Command::kUsageError;
  std::string_view prefix;  // --prefix DIR (or --prefix=DIR): the Wine prefix; empty if none
  // --non-interactive, beside a patch or --list: no dialog, no question, no wait.
  bool non_interactive = false;
};

// `arguments` are those after the program's name.
ParsedCommandLine ParseCommandLine(std::span<const std::string_view> arguments);

// What the program is to do once the command line is answered.
struct Request {
  bool list = false;   // --list rather than the patch
  std::string prefix;  // the prefix --prefix names, made absolute; empty if none
  // Whether the run may show dialogs, ask questions and wait for the person; a script says no.
  bool interactive = true;
};

// Answers a command line that asks for help, the version, or is wrong: prints the help, the
// version or the usage error and gives the exit status (0, 0, kUsageExitStatus). Nothing when
// the patch is to be made or the list shown; `request` then says which.
std::optional<int> AnswerCommandLine(int argc, const char* const* argv, Request& request);

}  // namespace quillbax

#endif  // QUILLBAX_LINUX_PROGRAM_COMMAND_LINE_H_
