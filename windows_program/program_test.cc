// The real program, started as a user starts it, with its message box read back and answered.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <cwchar>
#include <string>

#include "patch/patch_table.h"
#include "publisher_host.h"
#include "test/bytes.h"
#include "test/case_name.h"
#include "test/dialog_probe-win32.h"
#include "test/expected.h"
#include "test/registration-win32.h"
#include "test/system_file.h"

namespace quillbax {
namespace {

using quillbax::PrintTo;

const std::wstring kGameLine = L"Игра: The Quillbax Show (Квилл Шоу)\n";
const std::wstring kNotInstalledText = kGameLine + L"Не установлена на вашем компьютере";
const std::wstring kUnsupportedText = kGameLine + L"Эта версия игры не поддерживается";

std::wstring SuccessText() {
  std::wstring host;
  for (const char8_t* c = kPublisherHost; *c; ++c) host += static_cast<wchar_t>(*c);
  return kGameLine +
         L"*** Подключена Музыка в Игре ***\nПриятной Вам Игры!\n\nОбновления для игр ищите на\n" +
         host;
}

// The button's caption is Windows' own, in the language of its interface.
std::wstring OkCaption() {
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_RUSSIAN ? L"ОК" : L"OK";
}

std::wstring ProgramPath() { return BuildFolder() / L"quillbax_ptch.exe"; }

// `before` as the patch leaves it.
std::vector<std::byte> Patched(std::vector<std::byte> before) {
  for (const std::uint32_t offset : expected::kOffsets) {
    for (std::size_t i = 0; i < expected::kPayload.size(); ++i) {
      before[offset + i] = static_cast<std::byte>(expected::kPayload[i]);
    }
  }
  return before;
}

enum class Target { kProgram, kMissing, kDirectory, kShort, kForeign, kHeldOpen };
enum class Expect { kSuccess, kNotInstalled, kUnsupported };

struct ProgramCase {
  const char* name;
  HKEY root;             // where the registration is written; nullptr: nowhere
  DWORD type;            // of its default value
  std::u16string value;  // "{game}" stands for the target's full path
  int terminators;       // zero characters stored after the value
  Target target;
  Dismissal dismissal;
  const wchar_t* arguments;
  Expect expect;
};

const ProgramCase kCases[] = {
    {"Patched", HKEY_LOCAL_MACHINE, REG_SZ, u"{game}", 1, Target::kProgram, Dismissal::kEnter, L"",
     Expect::kSuccess},
    {"PatchedAnsweredWithEscape", HKEY_LOCAL_MACHINE, REG_SZ, u"{game}", 1, Target::kProgram,
     Dismissal::kEscape, L"", Expect::kSuccess},
    {"PatchedAnsweredWithCloseBox", HKEY_LOCAL_MACHINE, REG_SZ, u"{game}", 1, Target::kProgram,
     Dismissal::kCloseBox, L"", Expect::kSuccess},
    {"PatchedAnsweredWithClick", HKEY_LOCAL_MACHINE, REG_SZ, u"{game}", 1, Target::kProgram,
     Dismissal::kClick, L"", Expect::kSuccess},
    {"ArgumentsChangeNothing", HKEY_LOCAL_MACHINE, REG_SZ, u"{game}", 1, Target::kProgram,
     Dismissal::kEnter, L"/restore --undo C:\\elsewhere.exe", Expect::kSuccess},
    {"ValueWithoutTerminator", HKEY_LOCAL_MACHINE, REG_SZ, u"{game}", 0, Target::kProgram,
     Dismissal::kEnter, L"", Expect::kSuccess},
    {"ValueCutAtEmbeddedZero", HKEY_LOCAL_MACHINE, REG_SZ, std::u16string(u"{game}\0.bak", 10), 1,
     Target::kProgram, Dismissal::kEnter, L"", Expect::kSuccess},
    {"ExpandStringNamingTheFile", HKEY_LOCAL_MACHINE, REG_EXPAND_SZ, u"{game}", 1, Target::kProgram,
     Dismissal::kEnter, L"", Expect::kSuccess},
    {"NotRegistered", nullptr, REG_SZ, u"", 1, Target::kProgram, Dismissal::kEnter, L"",
     Expect::kNotInstalled},
    {"RegisteredForCurrentUserOnly", HKEY_CURRENT_USER, REG_SZ, u"{game}", 1, Target::kProgram,
     Dismissal::kEnter, L"", Expect::kNotInstalled},
    {"EmptyValue", HKEY_LOCAL_MACHINE, REG_SZ, u"", 0, Target::kProgram, Dismissal::kEnter, L"",
     Expect::kNotInstalled},
    {"QuotedValue", HKEY_LOCAL_MACHINE, REG_SZ, u"\"{game}\"", 1, Target::kProgram,
     Dismissal::kEnter, L"", Expect::kNotInstalled},
    {"EnvironmentReferenceNotExpanded", HKEY_LOCAL_MACHINE, REG_EXPAND_SZ, u"%QUILLBAX_TEST_GAME%",
     1, Target::kProgram, Dismissal::kEnter, L"", Expect::kNotInstalled},
    {"DwordValue", HKEY_LOCAL_MACHINE, REG_DWORD, u"\x2A", 1, Target::kProgram, Dismissal::kEnter,
     L"", Expect::kNotInstalled},
    {"MultiStringNamingTheFile", HKEY_LOCAL_MACHINE, REG_MULTI_SZ, u"{game}", 2, Target::kProgram,
     Dismissal::kEnter, L"", Expect::kNotInstalled},
    {"BinaryNamingTheFile", HKEY_LOCAL_MACHINE, REG_BINARY, u"{game}", 1, Target::kProgram,
     Dismissal::kEnter, L"", Expect::kNotInstalled},
    {"MissingFile", HKEY_LOCAL_MACHINE, REG_SZ, u"{game}", 1, Target::kMissing, Dismissal::kEnter,
     L"", Expect::kNotInstalled},
    {"Directory", HKEY_LOCAL_MACHINE, REG_SZ, u"{game}", 1, Target::kDirectory, Dismissal::kEnter,
     L"", Expect::kNotInstalled},
    {"HeldOpenByTheGame", HKEY_LOCAL_MACHINE, REG_SZ, u"{game}", 1, Target::kHeldOpen,
     Dismissal::kEnter, L"", Expect::kNotInstalled},
    {"ShortFile", HKEY_LOCAL_MACHINE, REG_SZ, u"{game}", 1, Target::kShort, Dismissal::kEnter, L"",
     Expect::kUnsupported},
    {"ForeignFile", HKEY_LOCAL_MACHINE, REG_SZ, u"{game}", 1, Target::kForeign, Dismissal::kEscape,
     L"", Expect::kUnsupported},
};

class ProgramTest : public testing::TestWithParam<ProgramCase> {
 protected:
  void SetUp() override { TestRegistration::Remove(); }
  void TearDown() override {
    TestRegistration::Remove();
    SetEnvironmentVariableW(L"QUILLBAX_TEST_GAME", nullptr);
  }

  ScopedTempDir dir_;
  // Blanks and Cyrillic in the folder name: every path the file system takes must open.
  std::filesystem::path game_ = dir_.path() / L"Квилл Шоу" / L"quillbax.exe";
};

TEST_P(ProgramTest, ShowsOneMessageExitsWithZeroAndChangesOnlyThePatch) {
  const ProgramCase& c = GetParam();
  std::filesystem::create_directories(game_.parent_path());
  std::vector<std::byte> before;
  switch (c.target) {
    case Target::kProgram:
    case Target::kHeldOpen:
      before = StandInProgram(expected::kMinSize + 4096);
      break;
    case Target::kShort:
      before = StandInProgram(expected::kMinSize - 1);
      break;
    case Target::kForeign:
      before = StandInProgram(expected::kMinSize + 4096);
      before[0] = std::byte{'P'}, before[1] = std::byte{'K'};
      break;
    case Target::kMissing:
      break;
    case Target::kDirectory:
      std::filesystem::create_directory(game_);
      break;
  }
  if (!before.empty()) WriteWholeFile(game_, before);

  if (c.root) {
    std::u16string value = c.value;
    const std::u16string game = game_.u16string();
    if (const auto at = value.find(u"{game}"); at != std::u16string::npos) {
      value.replace(at, 6, game);
    }
    ASSERT_TRUE(TestRegistration::SetDefault(c.root, c.type, Utf16Le(value, c.terminators)));
  }
  SetEnvironmentVariableW(L"QUILLBAX_TEST_GAME", game_.c_str());
  HANDLE holder = INVALID_HANDLE_VALUE;
  if (c.target == Target::kHeldOpen) {
    holder = CreateFileW(game_.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  }

  const ProgramRun run = RunAndAnswer(ProgramPath(), c.arguments, c.dismissal);
  if (holder != INVALID_HANDLE_VALUE) CloseHandle(holder);

  ASSERT_TRUE(run.started);
  ASSERT_TRUE(run.finished);
  EXPECT_TRUE(run.wow64);
  EXPECT_EQ(run.exit_code, 0u);
  ASSERT_EQ(run.dialogs.size(), 1u);
  const SeenDialog& dialog = run.dialogs[0];
  EXPECT_EQ(dialog.buttons, std::vector<std::wstring>{OkCaption()});
  switch (c.expect) {
    case Expect::kSuccess:
      EXPECT_EQ(dialog.title, L"Information");
      EXPECT_EQ(dialog.text, SuccessText());
      EXPECT_EQ(dialog.icon, BoxIcon::kInformation);
      break;
    case Expect::kNotInstalled:
      EXPECT_EQ(dialog.title, L"Error");
      EXPECT_EQ(dialog.text, kNotInstalledText);
      EXPECT_EQ(dialog.icon, BoxIcon::kError);
      break;
    case Expect::kUnsupported:
      EXPECT_EQ(dialog.title, L"Error");
      EXPECT_EQ(dialog.text, kUnsupportedText);
      EXPECT_EQ(dialog.icon, BoxIcon::kError);
      break;
  }

  if (c.target == Target::kDirectory) {
    EXPECT_TRUE(std::filesystem::is_empty(game_));
  } else if (c.target == Target::kMissing) {
    EXPECT_FALSE(std::filesystem::exists(game_));
  } else if (c.expect == Expect::kSuccess) {
    EXPECT_EQ(ReadWholeFile(game_), Patched(before));
  } else {
    EXPECT_EQ(ReadWholeFile(game_), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Machines, ProgramTest, testing::ValuesIn(kCases), CaseName());

// The Windows this run stands for, by its ANSI code page (QUILLBAX_ANSI_CODE_PAGE, set by ctest):
// the program's texts are read back under one whose code page is not theirs, and under a Russian
// one. A run under another locale would check the texts under a Windows nobody meant.
TEST(AnsiCodePageTest, IsTheOneThisRunStandsFor) {
  std::array<wchar_t, 16> want{};
  if (!GetEnvironmentVariableW(L"QUILLBAX_ANSI_CODE_PAGE", want.data(),
                               static_cast<DWORD>(want.size()))) {
    GTEST_SKIP()
        << "QUILLBAX_ANSI_CODE_PAGE is not set: this run stands for no Windows in particular";
  }
  EXPECT_EQ(GetACP(), std::wcstoul(want.data(), nullptr, 10));
}

TEST(ProgramRerunTest, SecondRunShowsTheSameMessageAndLeavesTheFileAsTheFirstDid) {
  TestRegistration::Remove();
  ScopedTempDir dir;
  const std::filesystem::path game = dir.path() / "quillbax.exe";
  WriteWholeFile(game, StandInProgram(expected::kMinSize));
  const std::u16string path = game.u16string();
  ASSERT_TRUE(TestRegistration::SetDefault(HKEY_LOCAL_MACHINE, REG_SZ, Utf16Le(path)));

  const ProgramRun first = RunAndAnswer(ProgramPath(), L"", Dismissal::kEnter);
  const std::vector<std::byte> once = ReadWholeFile(game);
  const ProgramRun second = RunAndAnswer(ProgramPath(), L"", Dismissal::kEnter);
  TestRegistration::Remove();

  ASSERT_EQ(first.dialogs.size(), 1u);
  ASSERT_EQ(second.dialogs.size(), 1u);
  EXPECT_EQ(first.dialogs[0].text, SuccessText());
  EXPECT_EQ(second.dialogs[0].text, SuccessText());
  EXPECT_EQ(second.exit_code, 0u);
  EXPECT_EQ(ReadWholeFile(game), once);
}

// What players run: the 32-bit program, on 64-bit Windows. A 64-bit build in its place would
// pass every other test here.
TEST(Wow64Test, TheProgramAndTheseTestsRunAs32BitProcessesUnderWow64) {
  TestRegistration::Remove();
  const ProgramRun run = RunAndAnswer(ProgramPath(), L"", Dismissal::kEnter);
  ASSERT_TRUE(run.finished);
  ASSERT_EQ(run.dialogs.size(), 1u);
  EXPECT_EQ(run.dialogs[0].text, kNotInstalledText);
  EXPECT_TRUE(run.wow64) << "the program under test is not a 32-bit program under WoW64";
  BOOL self = FALSE;
  EXPECT_TRUE(IsWow64Process(GetCurrentProcess(), &self) && self);
}

// What Windows shows in the file's properties, and in the elevation prompt of a signed program.
TEST(VersionInfoTest, WindowsReadsTheRussianAndEnglishNames) {
  const std::wstring program = ProgramPath();
  const DWORD size = GetFileVersionInfoSizeW(program.c_str(), nullptr);
  ASSERT_GT(size, 0u);
  std::vector<std::byte> info(size);
  ASSERT_TRUE(GetFileVersionInfoW(program.c_str(), 0, size, info.data()));
  const auto query = [&](const wchar_t* name) {
    wchar_t* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(info.data(), name, reinterpret_cast<void**>(&value), &length))
      return std::wstring(L"(none)");
    return std::wstring(value, length > 0 ? length - 1 : 0);
  };
  EXPECT_EQ(query(L"\\StringFileInfo\\041904E3\\FileDescription"),
            L"Подключение музыки в игре The Quillbax Show");
  EXPECT_EQ(query(L"\\StringFileInfo\\041904E3\\ProductName"), L"The Quillbax Show (Квилл Шоу)");
  EXPECT_EQ(query(L"\\StringFileInfo\\040904B0\\FileDescription"),
            L"The Quillbax Show music patch");
  EXPECT_EQ(query(L"\\StringFileInfo\\040904B0\\ProductName"), L"The Quillbax Show");
}

void ExpectPatchedOnce(const std::filesystem::path& game, const std::vector<std::byte>& before,
                       const ProgramRun& run) {
  ASSERT_TRUE(run.finished);
  EXPECT_TRUE(run.wow64);
  ASSERT_EQ(run.dialogs.size(), 1u);
  EXPECT_EQ(run.dialogs[0].title, L"Information");
  EXPECT_EQ(run.dialogs[0].text, SuccessText());
  EXPECT_EQ(ReadWholeFile(game), Patched(before));
}

struct ViewCase {
  const char* name;
  REGSAM view;  // the registry view the installer wrote through
};

const ViewCase kViews[] = {
    {"WrittenBy32BitInstaller", KEY_WOW64_32KEY},
    {"WrittenBy64BitInstaller", KEY_WOW64_64KEY},
};

class Wow64RegistrationTest : public testing::TestWithParam<ViewCase> {
 protected:
  void SetUp() override { TestRegistration::Remove(); }
  void TearDown() override { TestRegistration::Remove(); }
};

// App Paths is one key that both registry views share: an installer of either kind is found.
TEST_P(Wow64RegistrationTest, RegistrationInEitherViewIsFound) {
  ScopedTempDir dir;
  const std::filesystem::path game = dir.path() / L"quillbax.exe";
  const std::vector<std::byte> before = StandInProgram(expected::kMinSize + 100);
  WriteWholeFile(game, before);
  ASSERT_TRUE(TestRegistration::SetDefault(HKEY_LOCAL_MACHINE, REG_SZ, Utf16Le(game.u16string()),
                                           GetParam().view));
  ExpectPatchedOnce(game, before, RunAndAnswer(ProgramPath(), L"", Dismissal::kEnter));
}

INSTANTIATE_TEST_SUITE_P(Views, Wow64RegistrationTest, testing::ValuesIn(kViews), CaseName());

// Where a 32-bit game installs on 64-bit Windows. Only system32 is redirected for a 32-bit
// process; this folder is the same for both kinds.
TEST(Wow64Test, GameUnderProgramFilesX86IsPatched) {
  TestRegistration::Remove();
  ScopedTempDir folder(L"C:\\Program Files (x86)");
  const std::filesystem::path game = folder.path() / L"quillbax.exe";
  const std::vector<std::byte> before = StandInProgram(expected::kMinSize);
  WriteWholeFile(game, before);
  const std::wstring registered =
      L"C:\\Program Files (x86)\\" + folder.path().filename().wstring() + L"\\quillbax.exe";
  ASSERT_TRUE(TestRegistration::SetDefault(
      HKEY_LOCAL_MACHINE, REG_SZ, Utf16Le(std::u16string(registered.begin(), registered.end())),
      KEY_WOW64_32KEY));
  ExpectPatchedOnce(game, before, RunAndAnswer(ProgramPath(), L"", Dismissal::kEnter));
  TestRegistration::Remove();
}

}  // namespace
}  // namespace quillbax
