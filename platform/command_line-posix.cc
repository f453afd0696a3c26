#include "platform/command_line-posix.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "version.h"

namespace quillbax {
namespace {

constexpr const char kHelp[] =
    "Usage: quillbax_ptch [--prefix DIR | --help | --version]\n"
    "\n"
    "Switches the music on in the Russian release of The Quillbax Show, installed in a Wine\n"
    "prefix. It finds the game through its App Paths registration in the prefix's system.reg,\n"
    "writes nine bytes at nine fixed places of the game's program file, and tells the outcome.\n"
    "Wine need not run; close the game first: a game that is running is not patched.\n"
    "\n"
    "The prefix is DIR with --prefix, else $WINEPREFIX. With neither, it looks for the one\n"
    "prefix that holds the game, in this order: ~/.wine; Lutris (~/Games/*, and the prefixes its\n"
    "game files name); Bottles (~/.local/share/bottles/bottles/*, and its Flatpak's); Steam's\n"
    "Proton (steamapps/compatdata/*/pfx in every Steam library, its Flatpak's too); PortProton\n"
    "(~/PortProton/data/prefixes/*); Heroic (~/Games/Heroic/Prefixes/*, and the prefixes its game\n"
    "settings name); PlayOnLinux (~/.PlayOnLinux/wineprefix/*); CrossOver (~/.cxoffice/*).\n"
    "Where several hold it, none is patched: each is listed with the command that picks it.\n"
    "\n"
    "Exit status:\n"
    "  0   the game was patched (or already was)\n"
    "  1   the game is not installed in the prefix, or its program file is in use\n"
    "  2   this version of the game is not supported\n"
    "  3   writing the changes failed\n"
    "  64  wrong arguments, or several prefixes hold the game\n"
    "\n"
    "  --prefix DIR  patch the game in the Wine prefix DIR, and look nowhere else\n"
    "  --help        show this help and exit\n"
    "  --version     show the version and exit\n";

}  // namespace

ParsedCommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
  constexpr std::string_view kPrefixOption = "--prefix";
  if (arguments.empty()) return {Command::kPatch, {}};
  if (arguments.size() == 2 && arguments[0] == kPrefixOption && !arguments[1].empty()) {
    return {Command::kPatch, arguments[1]};
  }
  if (arguments.size() > 1) return {};
  const std::string_view argument = arguments[0];
  if (argument == "--help") return {Command::kHelp, {}};
  if (argument == "--version") return {Command::kVersion, {}};
  if (argument.starts_with("--prefix=") && argument.size() > kPrefixOption.size() + 1) {
    return {Command::kPatch, argument.substr(kPrefixOption.size() + 1)};
  }
  return {};
}

std::optional<int> AnswerCommandLine(int argc, const char* const* argv, std::string& prefix) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const ParsedCommandLine parsed = ParseCommandLine(arguments);
  switch (parsed.command) {
    case Command::kPatch:
      prefix = parsed.prefix;
      if (!prefix.empty() && prefix[0] != '/') {
        // Relative to where the command was typed, as a user means it.
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(prefix, error);
        if (!error) prefix = absolute.string();
      }
      return std::nullopt;
    case Command::kHelp:
      std::fputs(kHelp, stdout);
      return 0;
    case Command::kVersion:
      std::printf("quillbax_ptch %s\n", QUILLBAX_VERSION_TEXT);
      return 0;
    case Command::kUsageError:
      std::fprintf(stderr,
                   "quillbax_ptch: takes no arguments but --prefix DIR, --help or --version; "
                   "nothing was changed\nTry 'quillbax_ptch --help'.\n");
      return kUsageExitStatus;
  }
  return kUsageExitStatus;
}

}  // namespace quillbax
