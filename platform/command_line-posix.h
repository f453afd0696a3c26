#ifndef QUILLBAX_PLATFORM_COMMAND_LINE_POSIX_H_
#define QUILLBAX_PLATFORM_COMMAND_LINE_POSIX_H_

#include <optional>
#include <span>
#include <string_view>

namespace quillbax {

enum class Command {
  kPatch,       // no arguments: patch the game
  kHelp,        // --help
  kVersion,     // --version
  kUsageError,  // anything else; nothing is touched
};

// `arguments` are those after the program's name.
Command ParseCommandLine(std::span<const std::string_view> arguments);

// Answers a command line that asks for anything but the patch: prints the help, the version or
// the usage error and gives the exit status (0, 0, 64). Nothing when the patch is to be made.
std::optional<int> AnswerCommandLine(int argc, const char* const* argv);

}  // namespace quillbax

#endif  // QUILLBAX_PLATFORM_COMMAND_LINE_POSIX_H_
