// Reading the game's registration from the real registry, value kind by value kind.
#include <gtest/gtest.h>

#include <string>

#include "patch/game_location.h"
#include "platform/registry-win32.h"
#include "test/bytes.h"
#include "test/case_name.h"
#include "test/registration-win32.h"

namespace quillbax {
namespace {

using quillbax::PrintTo;

using namespace std::string_view_literals;

enum class Where { kNowhere, kMachine, kUserOnly, kMachineNamedValueOnly };

struct RegistryCase {
  const char* name;
  Where where;
  DWORD type;
  std::vector<std::byte> data;
  std::optional<Outcome> failure;
  std::u16string path;
};

std::vector<std::byte> Append(std::vector<std::byte> data, std::vector<std::byte> more) {
  data.insert(data.end(), more.begin(), more.end());
  return data;
}

const RegistryCase kCases[] = {
    {"NotRegistered", Where::kNowhere, 0, {}, Outcome::kNotRegistered, u""},
    {"OnlyForTheCurrentUser", Where::kUserOnly, REG_SZ, Utf16Le(u"C:\\q.exe"),
     Outcome::kNotRegistered, u""},
    {"NoDefaultValue", Where::kMachineNamedValueOnly, 0, {}, {}, u""},
    {"EmptyString", Where::kMachine, REG_SZ, {}, {}, u""},
    {"String",
     Where::kMachine,
     REG_SZ,
     Utf16Le(u"C:\\Games\\Q\\quillbax.exe"),
     {},
     u"C:\\Games\\Q\\quillbax.exe"},
    {"NoTerminator", Where::kMachine, REG_SZ, Utf16Le(u"C:\\q.exe", 0), {}, u"C:\\q.exe"},
    {"OddSize",
     Where::kMachine,
     REG_SZ,
     Append(Utf16Le(u"C:\\q.exe", 0), Bytes({'x'})),
     {},
     u"C:\\q.exe"},
    {"EmbeddedZero",
     Where::kMachine,
     REG_SZ,
     Utf16Le(u"C:\\q.exe\0D:\\other.exe"sv),
     {},
     u"C:\\q.exe"},
    {"ExpandStringKeptRaw",
     Where::kMachine,
     REG_EXPAND_SZ,
     Utf16Le(u"%ProgramFiles%\\q.exe"),
     {},
     u"%ProgramFiles%\\q.exe"},
    {"QuotedKeptRaw",
     Where::kMachine,
     REG_SZ,
     Utf16Le(u"\"C:\\Q Show\\q.exe\""),
     {},
     u"\"C:\\Q Show\\q.exe\""},
    {"Cyrillic",
     Where::kMachine,
     REG_SZ,
     Utf16Le(u"C:\\Игры\\квилл.exe"),
     {},
     u"C:\\Игры\\квилл.exe"},
    {"Dword", Where::kMachine, REG_DWORD, Bytes({42, 0, 0, 0}), Outcome::kNoGamePath, u""},
    {"Binary", Where::kMachine, REG_BINARY, Utf16Le(u"C:\\q.exe"), Outcome::kNoGamePath, u""},
    {"MultiString", Where::kMachine, REG_MULTI_SZ, Utf16Le(u"C:\\q.exe\0"sv), Outcome::kNoGamePath,
     u""},
    {"None", Where::kMachine, REG_NONE, Utf16Le(u"C:\\q.exe"), Outcome::kNoGamePath, u""},
    {"LongerThanAnyPath", Where::kMachine, REG_SZ, Utf16Le(std::u16string(40000, u'a')),
     Outcome::kNoGamePath, u""},
};

class Win32RegistryTest : public testing::TestWithParam<RegistryCase> {
 protected:
  void SetUp() override { TestRegistration::Remove(); }
  void TearDown() override { TestRegistration::Remove(); }
};

TEST_P(Win32RegistryTest, LocatesTheGameAsRegistered) {
  const RegistryCase& c = GetParam();
  switch (c.where) {
    case Where::kNowhere:
      break;
    case Where::kMachine:
      ASSERT_TRUE(TestRegistration::SetDefault(HKEY_LOCAL_MACHINE, c.type, c.data));
      break;
    case Where::kUserOnly:
      ASSERT_TRUE(TestRegistration::SetDefault(HKEY_CURRENT_USER, c.type, c.data));
      break;
    case Where::kMachineNamedValueOnly:
      ASSERT_TRUE(TestRegistration::SetNamedOnly(HKEY_LOCAL_MACHINE));
      break;
  }

  Win32Registry registry;
  GamePath path;
  EXPECT_EQ(LocateGame(registry, path), c.failure);
  if (!c.failure) {
    EXPECT_EQ(path.view(), c.path);
  }
}

INSTANTIATE_TEST_SUITE_P(Registrations, Win32RegistryTest, testing::ValuesIn(kCases), CaseName());

}  // namespace
}  // namespace quillbax
