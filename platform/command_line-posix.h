#ifndef QUILLBAX_PLATFORM_COMMAND_LINE_POSIX_H_
#define QUILLBAX_PLATFORM_COMMAND_LINE_POSIX_H_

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
  kUsageError,  // anything else; nothing is touched
};

struct ParsedCommandLine {
  Command command = Command::kUsageError;
  std::string_view prefix;  // --prefix DIR (or --prefix=DIR): the Wine prefix; empty if none
};

// `arguments` are those after the program's name.
ParsedCommandLine ParseCommandLine(std::span<const std::string_view> arguments);

// Answers a command line that asks for anything but the patch: prints the help, the version or
// the usage error and gives the exit status (0, 0, kUsageExitStatus). Nothing when the patch is
// to be made; `prefix` is then the prefix it names, made absolute, or empty.
std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::string& prefix);

}  // namespace quillbax

#endif  // QUILLBAX_PLATFORM_COMMAND_LINE_POSIX_H_
