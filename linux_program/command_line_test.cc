#include "linux_program/command_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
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

struct UnknownCase {
  const char* name;
  std::vector<std::string_view> arguments;
  std::string_view unknown;     // the argument named
  std::string_view suggestion;  // the option suggested, or nothing
};

const UnknownCase kUnknown[] = {
    {"Misspelt", {"--prefx", "/a"}, "--prefx", "--prefix"},
    {"MisspeltWithValue", {"--prefx=/a"}, "--prefx=/a", "--prefix"},
    {"Swapped", {"--lsit"}, "--lsit", "--list"},
    {"Capitals", {"--HELP"}, "--HELP", "--help"},
    {"OneDash", {"-version"}, "-version", "--version"},
    {"ShortHelp", {"-h"}, "-h", "--help"},
    {"Abbreviated", {"--non"}, "--non", "--non-interactive"},
    {"ValueToAFlag", {"--non-interactive=yes"}, "--non-interactive=yes", "--non-interactive"},
    {"FarFromAll", {"--undo"}, "--undo", ""},
    {"FarLongerThanAny", {"--non-interactive-mode"}, "--non-interactive-mode", ""},
    {"Bogus", {"--bogus"}, "--bogus", ""},
    {"EndOfOptions", {"--"}, "--", ""},
    {"Empty", {""}, "", ""},
    {"FolderAlone", {"/home/player/.wine"}, "/home/player/.wine", "--prefix '/home/player/.wine'"},
    {"FolderWithASpace", {"My Games/pfx"}, "My Games/pfx", "--prefix 'My Games/pfx'"},
    {"WindowsPath", {"C:\\game\\quillbax.exe"}, "C:\\game\\quillbax.exe", ""},
    {"AfterKnownOnes", {"--non-interactive", "--lst"}, "--lst", "--list"},
    // A folder after --prefix is the folder, whatever it is called.
    {"FolderNamedLikeAnOption", {"--prefix", "--lsit", "--bogus"}, "--bogus", ""},
};

class UnknownArgumentTest : public testing::TestWithParam<UnknownCase> {};

TEST_P(UnknownArgumentTest, IsNamedWithTheNearestOption) {
  const std::optional<UnknownArgument> found = FindUnknownArgument(GetParam().arguments);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->argument, GetParam().unknown);
  EXPECT_EQ(found->suggestion, GetParam().suggestion);
}

INSTANTIATE_TEST_SUITE_P(Arguments, UnknownArgumentTest, testing::ValuesIn(kUnknown), CaseName());

// An argument of any length is named without being measured against each option at length.
TEST(UnknownArgument, AHugeArgumentIsNamedWithNoSuggestion) {
  const std::string huge = "--" + std::string(1 << 20, 'x');
  const std::vector<std::string_view> arguments = {huge};
  const std::optional<UnknownArgument> found = FindUnknownArgument(arguments);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->argument.size(), huge.size());
  EXPECT_EQ(found->suggestion, "");
}

// Every argument known, only their combination wrong: no argument to name.
TEST(UnknownArgument, NoneWhereOnlyTheCombinationIsWrong) {
  const std::vector<std::vector<std::string_view>> known = {
      {"--help", "--version"},
      {"--list", "--prefix", "/a"},
      {"--non-interactive", "--non-interactive"},
      {"--prefix", "/a", "--prefix", "/b"},
  };
  for (const auto& arguments : known) {
    SCOPED_TRACE(arguments.front());
    EXPECT_EQ(ParseCommandLine(arguments).command, Command::kUsageError);
    EXPECT_FALSE(FindUnknownArgument(arguments));
  }
}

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
