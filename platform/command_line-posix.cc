/*
 * Turns the arguments of the terminal program into a request, or answers them on the spot.
 * ParseCommandLine only classifies them; AnswerCommandLine then either prints something and
 * returns an exit status, or fills `request` and returns nothing, which tells the caller to go on.
 */
#include "platform/command_line-posix.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "launchers/prefix_search.h"
#include "version.h"

namespace quillbax {
namespace {

// The list of places comes from PlacesLookedIn, but the exit statuses are plain text here and must
// be kept in step with TerminalExitStatus and kUsageExitStatus by hand.
std::string Help() {
  return "Usage: quillbax_ptch [--prefix DIR | --list | --help | --version]\n"
         "\n"
         "Switches the music on in the Russian release of The Quillbax Show, installed in a Wine\n"
         "prefix. It finds the game through its App Paths registration in the prefix's\n"
         "system.reg, writes nine bytes at nine fixed places of the game's program file, and\n"
         "tells the outcome. Wine need not run; close the game first: a game that is running is\n"
         "not patched.\n"
         "\n"
         "The prefix is DIR with --prefix, else $WINEPREFIX. With neither, it looks for the one\n"
         "prefix that holds the game where launchers put their prefixes, and in the folders\n"
         "their settings files name, in this order (~/.local/share and ~/.config stand for\n"
         "$XDG_DATA_HOME and $XDG_CONFIG_HOME where those are set; Steam's libraries include\n"
         "those its libraryfolders.vdf files list):\n" +
         launchers::PlacesLookedIn(launchers::PlacesLayout::kList) +
         "\n"
         "Only folders that hold a system.reg count. Where several hold the game, none is\n"
         "patched: each is listed with the command that picks it.\n"
         "\n"
         "Exit status:\n"
         "  0   the game was patched (or already was); --list, --help and --version\n"
         "  1   the game is not installed in the prefix, or its program file is in use\n"
         "  2   this version of the game is not supported\n"
         "  3   writing the changes failed\n"
         "  64  wrong arguments, or several prefixes hold the game\n"
         "\n"
         "  --prefix DIR  patch the game in the Wine prefix DIR, and look nowhere else\n"
         "  --list        show every place looked in, each prefix found, whether it holds the\n"
         "                game, the file Wine would run there and its state; change nothing\n"
         "  --help        show this help and exit\n"
         "  --version     show the version and exit\n";
}

}  // namespace

// The returned prefix is a view into the arguments, so their characters must outlive the result.
// Options cannot be combined: `--list --help` is a usage error, and so is an empty DIR in either
// spelling.
ParsedCommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
  constexpr std::string_view kPrefixOption = "--prefix";
  if (arguments.empty()) return {Command::kPatch, {}};
  // Tested before the count is limited to one. Whatever follows is taken as the folder, so
  // `--prefix --list` names a folder called `--list`.
  if (arguments.size() == 2 && arguments[0] == kPrefixOption && !arguments[1].empty()) {
    return {Command::kPatch, arguments[1]};
  }
  if (arguments.size() > 1) return {};
  const std::string_view argument = arguments[0];
  if (argument == "--help") return {Command::kHelp, {}};
  if (argument == "--version") return {Command::kVersion, {}};
  if (argument == "--list") return {Command::kList, {}};
  // kPrefixOption has 8 characters: `--prefix=` alone has 9 and fails this test, while
  // `--prefix=a` has 10 and gives substr(9), which is `a`.
  if (argument.starts_with("--prefix=") && argument.size() > kPrefixOption.size() + 1) {
    return {Command::kPatch, argument.substr(kPrefixOption.size() + 1)};
  }
  return {};
}

std::optional<int> AnswerCommandLine(int argc, const char* const* argv, Request& request) {
  // Skips the program's name. With argc 0 there is none, and starting at argv + 1 would put the
  // start of the range past its end.
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const ParsedCommandLine parsed = ParseCommandLine(arguments);
  switch (parsed.command) {
    case Command::kList:
      request.list = true;
      return std::nullopt;
    case Command::kPatch: {
      std::string& prefix = request.prefix;
      prefix = parsed.prefix;
      if (!prefix.empty() && prefix[0] != '/') {
        // Relative to where the command was typed, as a user means it.
        std::error_code error;
        // The overload with an error code does not throw; if the current folder cannot be had, the
        // prefix stays as typed. From /home/u, `games` becomes /home/u/games, whether or not it
        // exists.
        const std::filesystem::path absolute = std::filesystem::absolute(prefix, error);
        if (!error) prefix = absolute.string();
      }
      return std::nullopt;
    }
    case Command::kHelp:
      std::fputs(Help().c_str(), stdout);
      return 0;
    case Command::kVersion:
      std::printf("quillbax_ptch %s\n", QUILLBAX_VERSION_TEXT);
      return 0;
    case Command::kUsageError:
      std::fprintf(
          stderr,
          "quillbax_ptch: takes no arguments but --prefix DIR, --list, --help or --version; "
          "nothing was changed\nTry 'quillbax_ptch --help'.\n");
      return kUsageExitStatus;
  }
  return kUsageExitStatus;
}

}  // namespace quillbax
