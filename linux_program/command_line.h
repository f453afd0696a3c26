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
  kPatch,                // no arguments, or --prefix DIR: patch the game
  kHelp,                 // --help
  kVersion,              // --version
  kList,                 // --list: where the game is, changing nothing
  kPrefixWithoutFolder,  // --prefix with no folder after it
  kUsageError,           // anything else; nothing is touched
};

struct ParsedCommandLine {
  Command command = Command::kUsageError;
  std::string_view prefix;  // --prefix DIR (or --prefix=DIR): the Wine prefix; empty if none
  // --non-interactive, beside a patch or --list: no dialog, no question, no wait.
  bool non_interactive = false;
};

// `arguments` are those after the program's name.
ParsedCommandLine ParseCommandLine(std::span<const std::string_view> arguments);

// The first of `arguments` that is no option the program knows (a folder after --prefix is
// known), with the nearest option to suggest where one is near: the option it misspells or
// abbreviates ("--prefx", "--HELP", "-h"; the name before any "="), or --prefix before a word
// that is not an option and no Windows path (a folder given alone). Nothing where every argument is
// known and only their combination is wrong.
struct UnknownArgument {
  std::string_view argument;
  std::string suggestion;  // empty where no option is near
};
std::optional<UnknownArgument> FindUnknownArgument(std::span<const std::string_view> arguments);

// What the program is to do once the command line is answered.
struct Request {
  bool list = false;   // --list rather than the patch
  std::string prefix;  // the prefix --prefix names, made absolute; empty if none
  // Whether the run may show dialogs, ask questions and wait for the person; a script says no.
  bool interactive = true;
  // The program as it was started, as a word of a command line (see CommandAsStarted).
  std::string command = "quillbax_ptch";
};

// The program's name as the person started it, as one word of a bash command line that starts
// it again from the same folder: the path typed ("./quillbax_ptch", a full path), or the name
// alone where it was found on PATH.
std::string CommandAsStarted(const char* argv0);

// Answers a command line that asks for help, the version, or is wrong: prints the help, the
// version or the usage error and gives the exit status (0, 0, kUsageExitStatus). Nothing when
// the patch is to be made or the list shown; `request` then says which.
std::optional<int> AnswerCommandLine(int argc, const char* const* argv, Request& request);

}  // namespace quillbax

#endif  // QUILLBAX_LINUX_PROGRAM_COMMAND_LINE_H_
