#include "platform/command_line-posix.h"

#include <cstdio>
#include <vector>

#include "version.h"

namespace quillbax {
namespace {

constexpr int kUsageExitStatus = 64;  // EX_USAGE

constexpr const char kHelp[] =
    "Usage: quillbax_ptch [--help | --version]\n"
    "\n"
    "Switches the music on in the Russian release of The Quillbax Show, installed in a Wine\n"
    "prefix. Run without arguments, it finds the game through its App Paths registration in\n"
    "the prefix's system.reg, writes nine bytes at nine fixed places of the game's program file,\n"
    "and tells the outcome. Wine need not run; close the game first: a game that is running is\n"
    "not patched.\n"
    "\n"
    "The prefix is $WINEPREFIX, or ~/.wine when WINEPREFIX is not set.\n"
    "\n"
    "Exit status:\n"
    "  0   the game was patched (or already was)\n"
    "  1   the game is not installed in the prefix, or its program file is in use\n"
    "  2   this version of the game is not supported\n"
    "  3   writing the changes failed\n"
    "  64  wrong arguments\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

}  // namespace

Command ParseCommandLine(std::span<const std::string_view> arguments) {
  if (arguments.empty()) return Command::kPatch;
  if (arguments.size() > 1) return Command::kUsageError;
  if (arguments[0] == "--help") return Command::kHelp;
  if (arguments[0] == "--version") return Command::kVersion;
  return Command::kUsageError;
}

std::optional<int> AnswerCommandLine(int argc, const char* const* argv) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  switch (ParseCommandLine(arguments)) {
    case Command::kPatch:
      return std::nullopt;
    case Command::kHelp:
      std::fputs(kHelp, stdout);
      return 0;
    case Command::kVersion:
      std::printf("quillbax_ptch %s\n", QUILLBAX_VERSION_TEXT);
      return 0;
    case Command::kUsageError:
      std::fprintf(stderr,
                   "quillbax_ptch: takes no arguments but --help or --version; nothing was "
                   "changed\nTry 'quillbax_ptch --help'.\n");
      return kUsageExitStatus;
  }
  return kUsageExitStatus;
}

}  // namespace quillbax
