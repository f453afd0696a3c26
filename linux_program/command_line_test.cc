#include "linux_program/command_line.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "test/case_name.h"

namespace quillbax {
namespace {

using quillbax::PrintTo;

struct CommandLineCase {
  const char* name;
  std::vector<std::string_view> arguments;
  Command expected;
  std::string_view prefix = {};
  bool non_interactive = false;
};

const CommandLineCase kCases[] = {
    {"NoArguments", {}, Command::kPatch},
    {"Help", {"--help"}, Command::kHelp},
    {"Version", {"--version"}, Command::kVersion},
    {"List", {"--list"}, Command::kList},
    // --list only looks; it takes no prefix, so nothing can be patched by mistake.
    {"ListWithPrefix", {"--list", "--prefix", "/a"}, Command::kUsageError},
    {"PrefixWithList", {"--prefix", "/a", "--list"}, Command::kUsageError},
    // A player who guesses at an option must not get the game patched.
    {"ShortHelp", {"-h"}, Command::kUsageError},
    {"Unknown", {"--undo"}, Command::kUsageError},
    {"Path", {"/home/player/.wine"}, Command::kUsageError},
    {"EmptyArgument", {""}, Command::kUsageError},
    {"HelpWithMore", {"--help", "--version"}, Command::kUsageError},
    {"HelpMisspelt", {"--HELP"}, Command::kUsageError},
    {"EndOfOptions", {"--"}, Command::kUsageError},
    {"Prefix",
     {"--prefix", "/home/player/Games/quillbax"},
     Command::kPatch,
     "/home/player/Games/quillbax"},
    {"PrefixJoined", {"--prefix=/home/player/.wine"}, Command::kPatch, "/home/player/.wine"},
    {"PrefixWithoutFolder", {"--prefix"}, Command::kPrefixWithoutFolder},
    {"PrefixEmpty", {"--prefix", ""}, Command::kPrefixWithoutFolder},
    {"PrefixJoinedEmpty", {"--prefix="}, Command::kPrefixWithoutFolder},
    {"PrefixTwice", {"--prefix", "/a", "--prefix", "/b"}, Command::kUsageError},
    {"PrefixAndHelp", {"--prefix", "/a", "--help"}, Command::kUsageError},
    {"PrefixMisspelt", {"--prefx", "/a"}, Command::kUsageError},
    // A script's "never ask", wherever it stands, once, and only where something may ask.
    {"NonInteractive", {"--non-interactive"}, Command::kPatch, {}, true},
    {"NonInteractiveFirst", {"--non-interactive", "--prefix", "/a"}, Command::kPatch, "/a", true},
    {"NonInteractiveBetween", {"--prefix", "--non-interactive", "/a"}, Command::kUsageError},
    {"NonInteractiveLast", {"--prefix=/a", "--non-interactive"}, Command::kPatch, "/a", true},
    {"NonInteractiveAsFolder",
     {"--prefix", "--non-interactive"},
     Command::kPatch,
     "--non-interactive"},
    {"NonInteractiveList", {"--list", "--non-interactive"}, Command::kList, {}, true},
    {"NonInteractiveTwice", {"--non-interactive", "--non-interactive"}, Command::kUsageError},
    {"NonInteractiveHelp", {"--non-interactive", "--help"}, Command::kUsageError},
    {"NonInteractiveAbbreviated", {"--non"}, Command::kUsageError},
    {"NonInteractiveJoined", {"--non-interactive=yes"}, Command::kUsageError},
};

class CommandLineTest : public testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, OnlyNoArgumentsOrAPrefixPatches) {
  const ParsedCommandLine parsed = ParseCommandLine(GetParam().arguments);
  EXPECT_EQ(parsed.command, GetParam().expected);
  EXPECT_EQ(parsed.prefix, GetParam().prefix);
  EXPECT_EQ(parsed.non_interactive, GetParam().non_interactive);
}

INSTANTIATE_TEST_SUITE_P(Arguments, CommandLineTest, testing::ValuesIn(kCases), CaseName());

struct StartedCase {
  const char* name;
  const char* argv0;
  std::string_view expected;  // as the suggested commands start
};

// Each, pasted into bash in the folder the program was started from, starts it again: a name or
// path of plain characters as typed, any other path as one quoted word.
const StartedCase kStarted[] = {
    {"NoName", nullptr, "quillbax_ptch"},
    {"EmptyName", "", "quillbax_ptch"},
    {"FoundOnPath", "quillbax_ptch", "quillbax_ptch"},
    {"FromItsFolder", "./quillbax_ptch", "./quillbax_ptch"},
    {"ByItsFullPath", "/home/player/Downloads/quillbax_ptch-1.2.0+1",
     "/home/player/Downloads/quillbax_ptch-1.2.0+1"},
    {"PathWithASpace", "/home/player/My Games/quillbax_ptch",
     "'/home/player/My Games/quillbax_ptch'"},
    {"RelativePathWithASpace", "My Games/quillbax_ptch", "'My Games/quillbax_ptch'"},
    {"CyrillicPath", "/home/player/Загрузки/quillbax_ptch",
     "'/home/player/Загрузки/quillbax_ptch'"},
    {"PathWithAQuote", "/home/player/Player's games/quillbax_ptch",
     "'/home/player/Player'\\''s games/quillbax_ptch'"},
    {"PathWithShellCharacters", "/opt/$HOME&(x)/quillbax_ptch", "'/opt/$HOME&(x)/quillbax_ptch'"},
};

class CommandAsStartedTest : public testing::TestWithParam<StartedCase> {};

TEST_P(CommandAsStartedTest, IsOneWordOfACommandLine) {
  EXPECT_EQ(CommandAsStarted(GetParam().argv0), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Names, CommandAsStartedTest, testing::ValuesIn(kStarted), CaseName());

}  // namespace
}  // namespace quillbax
