#include "patch/run.h"

#include <gtest/gtest.h>

#include <string>

#include "patch/game_location.h"
#include "patch/messages.h"
#include "patch/patch_table.h"
#include "test/bytes.h"
#include "test/case_name.h"
#include "test/expected.h"
#include "test/fakes.h"

namespace quillbax {
namespace {

using quillbax::PrintTo;

std::vector<std::byte> ProgramFile() {
  std::vector<std::byte> bytes(expected::kMinSize, std::byte{0x90});
  bytes[0] = std::byte{'M'}, bytes[1] = std::byte{'Z'};
  return bytes;
}

// One machine, as the run finds it.
struct Machine {
  bool registered = true;
  std::optional<FakeRegistry::DefaultValue> value =
      FakeRegistry::DefaultValue{kRegString, Utf16Le(u"C:\\Games\\quillbax.exe")};
  bool file_exists = true;
  std::vector<std::byte> contents = ProgramFile();
  std::optional<int> failing_write;
  bool read_fails = false;
};

struct RunCase {
  const char* name;
  Machine machine;
  Outcome outcome;
  DialogKind kind;
  std::string_view text;
};

Machine With(void (*change)(Machine&)) {
  Machine machine;
  change(machine);
  return machine;
}

const RunCase kRunCases[] = {
    {"Patched", {}, Outcome::kPatched, DialogKind::kInformation, expected::kPatched.view()},
    {"NotRegistered", With([](Machine& m) { m.registered = false; }), Outcome::kNotRegistered,
     DialogKind::kError, expected::kNotInstalled.view()},
    {"NoDefaultValue", With([](Machine& m) { m.value.reset(); }), Outcome::kNotOpenable,
     DialogKind::kError, expected::kNotInstalled.view()},
    {"WrongValueType", With([](Machine& m) {
       m.value = {4, {std::byte{1}, std::byte{0}, std::byte{0}, std::byte{0}}};
     }),
     Outcome::kNoGamePath, DialogKind::kError, expected::kNotInstalled.view()},
    {"FileMissing", With([](Machine& m) { m.file_exists = false; }), Outcome::kNotOpenable,
     DialogKind::kError, expected::kNotInstalled.view()},
    {"FileTooShort", With([](Machine& m) { m.contents.resize(100); }), Outcome::kUnsupportedTarget,
     DialogKind::kError, expected::kUnsupported.view()},
    {"ReadFails", With([](Machine& m) { m.read_fails = true; }), Outcome::kReadFailed,
     DialogKind::kError, expected::kReadFailed.view()},
    {"WriteFails", With([](Machine& m) { m.failing_write = 3; }), Outcome::kWriteFailed,
     DialogKind::kError, expected::kWriteFailed.view()},
};

class RunTest : public testing::TestWithParam<RunCase> {};

TEST_P(RunTest, ShowsOneMessageOfTheOutcome) {
  const RunCase& c = GetParam();
  FakeRegistry registry;
  if (c.machine.registered) registry.key_path = std::u16string(expected::kRegistrationKey);
  registry.default_value = c.machine.value;
  FakeTargetFile file;
  file.exists = c.machine.file_exists;
  file.contents = c.machine.contents;
  file.failing_write = c.machine.failing_write;
  file.read_fails = c.machine.read_fails;
  FakeDialog dialog(registry, file);

  EXPECT_EQ(quillbax::Run(registry, file, dialog), c.outcome);

  ASSERT_EQ(dialog.shown.size(), 1u);
  EXPECT_EQ(dialog.shown[0].kind, c.kind);
  EXPECT_EQ(dialog.shown[0].text, c.text);
  EXPECT_EQ(dialog.shown[0].key_open, c.machine.registered)
      << "the registration stays open until the message is dismissed";
  EXPECT_FALSE(dialog.shown[0].file_open) << "the file is closed before the message";
}

INSTANTIATE_TEST_SUITE_P(Outcomes, RunTest, testing::ValuesIn(kRunCases), CaseName());

TEST(MessageForTest, KindsAndWhichOutcomesShareAText) {
  EXPECT_EQ(MessageFor(Outcome::kPatched).kind, DialogKind::kInformation);
  const std::string_view not_installed = MessageFor(Outcome::kNotRegistered).text;
  for (const Outcome o :
       {Outcome::kNotRegistered, Outcome::kNoGamePath, Outcome::kNotOpenable,
        Outcome::kUnsupportedTarget, Outcome::kReadFailed, Outcome::kWriteFailed}) {
    EXPECT_EQ(MessageFor(o).kind, DialogKind::kError);
  }
  EXPECT_EQ(MessageFor(Outcome::kNoGamePath).text, not_installed);
  EXPECT_EQ(MessageFor(Outcome::kNotOpenable).text, not_installed);
  EXPECT_NE(MessageFor(Outcome::kUnsupportedTarget).text, not_installed);
  EXPECT_NE(MessageFor(Outcome::kWriteFailed).text, not_installed);
  EXPECT_NE(MessageFor(Outcome::kWriteFailed).text, MessageFor(Outcome::kUnsupportedTarget).text);
  EXPECT_NE(MessageFor(Outcome::kReadFailed).text, MessageFor(Outcome::kUnsupportedTarget).text);
  EXPECT_NE(MessageFor(Outcome::kReadFailed).text, MessageFor(Outcome::kWriteFailed).text);
}

}  // namespace
}  // namespace quillbax
