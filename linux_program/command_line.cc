#include "linux_program/command_line.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "launchers/prefix_search.h"
#include "linux_texts/system_error.h"
#include "linux_texts/terminal_text.h"
#include "linux_texts/texts.h"
#include "version.h"

namespace quillbax {
namespace {

std::string Help() {
  return Say(texts::kHelp, {launchers::PlacesLookedIn(launchers::PlacesLayout::kList) + "\n"});
}

// 0 when `answer` reached standard output; else 1, and why on standard error.
int Answer(const std::string& answer) {
  const int error = WriteStandardOutput(answer);
  if (error == 0) return 0;
  SayOnStandardError(Say(texts::kAnswerNotWritten, {SystemErrorWords(error)}));
  return 1;
}

constexpr std::string_view kOptions[] = {"--non-interactive", "--prefix", "--list", "--help",
                                         "--version"};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The edits (a character added, dropped, changed, or two beside each other swapped) that make
// `a` into `b`, letters compared without case.
std::size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t change = Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) &&
          Lower(a[i - 2]) == Lower(b[j - 1])) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

// The option `argument` is a slip for, where there is one: the only option its name (without
// its dashes and anything from "=") begins, else the one within two edits of it (one for the
// shortest), the nearest first.
std::string_view NearestOption(std::string_view argument) {
  std::string_view name = argument.substr(0, argument.find('='));
  name.remove_prefix(std::min(name.find_first_not_of('-'), name.size()));
  if (name.empty()) return {};
  std::string_view begun;
  int begin_count = 0;
  for (const std::string_view option : kOptions) {
    const std::string_view option_name = option.substr(2);
    if (name.size() <= option_name.size() &&
        EditDistance(name, option_name.substr(0, name.size())) == 0) {
      begun = option;
      ++begin_count;
    }
  }
  if (begin_count == 1) return begun;
  // Within two edits of an option only if at most two longer than it: an argument of any
  // length is not measured against each (the table grows with the product of their lengths).
  constexpr std::size_t kLongestName = std::string_view("non-interactive").size();
  if (name.size() > kLongestName + 2) return {};
  std::string_view nearest;
  std::size_t best = name.size() <= 4 ? 2 : 3;
  for (const std::string_view option : kOptions) {
    const std::size_t distance = EditDistance(name, option.substr(2));
    if (distance < best) {
      best = distance;
      nearest = option;
    }
  }
  return nearest;
}

}  // namespace

std::optional<UnknownArgument> FindUnknownArgument(std::span<const std::string_view> arguments) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--prefix") {
      ++i;  // the folder after it, whatever its name
      continue;
    }
    const bool known =
        argument.starts_with("--prefix=") ||
        std::find(std::begin(kOptions), std::end(kOptions), argument) != std::end(kOptions);
    if (known) continue;
    // A Windows path ("C:\\Games\\...") names no folder here; --prefix would not take it.
    const bool windows_path = argument.find('\\') != std::string_view::npos ||
                              (argument.size() >= 2 && argument[1] == ':');
    if (!argument.empty() && !argument.starts_with("-")) {
      return UnknownArgument{argument, windows_path ? "" : "--prefix " + ShellWord(argument)};
    }
    return UnknownArgument{argument, std::string(NearestOption(argument))};
  }
  return std::nullopt;
}

std::string CommandAsStarted(const char* argv0) {
  // A name without a slash was found on PATH, and is found there again; one with a slash was
  // a path, which names the program again from the folder it was started in.
  if (!argv0 || !*argv0) return "quillbax_ptch";
  const std::string_view name = argv0;
  const bool plain = name.find_first_not_of(
                         "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                         "0123456789/._+-") == std::string_view::npos;
  return plain ? std::string(name) : ShellWord(name);
}

// Parsed here rather than by getopt_long, which takes any unambiguous abbreviation ("--pre" for
// --prefix, "--non" for --non-interactive) and "--" as the end of options: a player who
// guesses at an option must get the usage error, never a patch.
ParsedCommandLine ParseCommandLine(std::span<const std::string_view> arguments) {
  constexpr std::string_view kPrefixOption = "--prefix";
  constexpr std::string_view kNonInteractive = "--non-interactive";
  // --non-interactive goes with a patch or --list, before or after the rest, once; after
  // --prefix it is the folder's name, as getopt takes it.
  auto quiet = arguments.begin();
  while (quiet != arguments.end() && (*quiet != kNonInteractive ||
                                      (quiet != arguments.begin() && quiet[-1] == kPrefixOption))) {
    ++quiet;
  }
  if (quiet != arguments.end()) {
    std::vector<std::string_view> rest(arguments.begin(), quiet);
    rest.insert(rest.end(), quiet + 1, arguments.end());
    ParsedCommandLine parsed = ParseCommandLine(rest);
    if (parsed.command == Command::kPrefixWithoutFolder) return parsed;
    if (parsed.non_interactive ||
        (parsed.command != Command::kPatch && parsed.command != Command::kList)) {
      return {};
    }
    parsed.non_interactive = true;
    return parsed;
  }
  if (arguments.empty()) return {Command::kPatch, {}};
  if (arguments.size() == 2 && arguments[0] == kPrefixOption && !arguments[1].empty()) {
    return {Command::kPatch, arguments[1]};
  }
  const bool prefix_alone =
      arguments.back() == kPrefixOption &&
      (arguments.size() == 1 || arguments[arguments.size() - 2] != kPrefixOption);
  if (prefix_alone || (arguments.size() == 2 && arguments[0] == kPrefixOption) ||
      arguments.back() == "--prefix=") {
    return {Command::kPrefixWithoutFolder, {}};
  }
  if (arguments.size() > 1) return {};
  const std::string_view argument = arguments[0];
  if (argument == "--help") return {Command::kHelp, {}};
  if (argument == "--version") return {Command::kVersion, {}};
  if (argument == "--list") return {Command::kList, {}};
  if (argument.starts_with("--prefix=") && argument.size() > kPrefixOption.size() + 1) {
    return {Command::kPatch, argument.substr(kPrefixOption.size() + 1)};
  }
  return {};
}

std::optional<int> AnswerCommandLine(int argc, const char* const* argv, Request& request) {
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const ParsedCommandLine parsed = ParseCommandLine(arguments);
  request.command = CommandAsStarted(argc > 0 ? argv[0] : nullptr);
  request.interactive = !parsed.non_interactive;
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
        const std::filesystem::path absolute = std::filesystem::absolute(prefix, error);
        if (!error) prefix = absolute.string();
      }
      return std::nullopt;
    }
    case Command::kHelp:
      return Answer(Help());
    case Command::kVersion:
      return Answer(std::string("quillbax_ptch ") + QUILLBAX_VERSION_TEXT + "\n");
    case Command::kUsageError:
      if (const std::optional<UnknownArgument> unknown = FindUnknownArgument(arguments)) {
        SayOnStandardError(
            unknown->suggestion.empty()
                ? Say(texts::kUnknownArgument, {Shown(unknown->argument), request.command})
                : Say(texts::kUnknownArgumentNear,
                      {Shown(unknown->argument), unknown->suggestion, request.command}));
      } else {
        SayOnStandardError(Say(texts::kUsageError, {request.command}));
      }
      return kUsageExitStatus;
    case Command::kPrefixWithoutFolder:
      SayOnStandardError(Say(texts::kPrefixWithoutFolder, {request.command}));
      return kUsageExitStatus;
  }
  return kUsageExitStatus;
}

}  // namespace quillbax
