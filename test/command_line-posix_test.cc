/*
 * Feeds a table of argument lists to ParseCommandLine and checks the Command each one gives. Every
 * row is a test of its own, and only the empty list may yield kPatch.
 */
#include "platform/command_line-posix.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "test/case_name.h"

namespace quillbax {
namespace {

using quillbax::PrintTo;

struct CommandLineCase {
  const char* name;
  // Without the program's own name: an empty list means that nothing was typed after it.
  std::vector<std::string_view> arguments;
  Command expected;
};

const CommandLineCase kCases[] = {
    {"NoArguments", {}, Command::kPatch},
    {"Help", {"--help"}, Command::kHelp},
    {"Version", {"--version"}, Command::kVersion},
    // A player who guesses at an option must not get the game patched.
    {"ShortHelp", {"-h"}, Command::kUsageError},
    {"Unknown", {"--undo"}, Command::kUsageError},
    {"Path", {"/home/player/.wine"}, Command::kUsageError},
    {"EmptyArgument", {""}, Command::kUsageError},
    {"HelpWithMore", {"--help", "--version"}, Command::kUsageError},
    {"HelpMisspelt", {"--HELP"}, Command::kUsageError},
    {"EndOfOptions", {"--"}, Command::kUsageError},
};

class CommandLineTest : public testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineTest, OnlyNoArgumentsPatches) {
  EXPECT_EQ(ParseCommandLine(GetParam().arguments), GetParam().expected);
}

// gtest needs row names that are unique within the table and free of spaces and punctuation, since
// CaseName makes them part of the test's name.
INSTANTIATE_TEST_SUITE_P(Arguments, CommandLineTest, testing::ValuesIn(kCases), CaseName());

}  // namespace
}  // namespace quillbax
