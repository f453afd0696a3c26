// DLLs planted beside the program under system DLLs' names are never loaded into it.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "test/case_name.h"
#include "test/dialog_probe-win32.h"
#include "test/registration-win32.h"
#include "test/system_file.h"

namespace quillbax {
namespace {

using quillbax::PrintTo;

// Names that system DLLs load by bare name, on demand, and that the programs here have not
// loaded yet when their message is up (a DLL already loaded is reused by its name, wherever a
// copy of it lies).
const wchar_t* const kPlantedNames[] = {L"dwmapi.dll", L"cryptbase.dll", L"profapi.dll"};

// Has `process` load `dll` by bare name on a thread of its own, as a system DLL it called
// would. True when that load ran to its end, whatever it loaded.
bool LoadInside(HANDLE process, const std::wstring& dll) {
  const SIZE_T size = (dll.size() + 1) * sizeof(wchar_t);
  void* name = VirtualAllocEx(process, nullptr, size, MEM_COMMIT, PAGE_READWRITE);
  if (!name || !WriteProcessMemory(process, name, dll.c_str(), size, nullptr)) return false;
  // kernel32 lies at the same address in every process of a session.
  const FARPROC load_library = GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW");
  const HANDLE thread = CreateRemoteThread(
      process, nullptr, 0,
      reinterpret_cast<LPTHREAD_START_ROUTINE>(reinterpret_cast<void (*)()>(load_library)), name, 0,
      nullptr);
  if (!thread) return false;
  const bool ended = WaitForSingleObject(thread, 10000) == WAIT_OBJECT_0;
  CloseHandle(thread);
  return ended;
}

struct PlantingCase {
  const char* name;
  const wchar_t* program;  // in the build folder
  const wchar_t* arguments;
  bool loads_planted;
};

const PlantingCase kCases[] = {
    // The control: without the restriction the planted DLLs are loaded, so the fixture bites.
    {"UnrestrictedProgramLoadsThem", L"dll_search_probe.exe", L"", true},
    {"RestrictedProgramDoesNot", L"dll_search_probe.exe", L"--restrict", false},
    // Started as a player starts it from the Downloads folder, with its message up.
    {"ShippedProgramDoesNot", L"quillbax_ptch.exe", L"", false},
};

class DllPlantingTest : public testing::TestWithParam<PlantingCase> {
 protected:
  void SetUp() override { TestRegistration::Remove(); }
  ScopedTempDir downloads_;
};

TEST_P(DllPlantingTest, BareNameLoadsAfterStartTakePlantedDllsOnlyWithoutTheRestriction) {
  const PlantingCase& c = GetParam();
  const std::filesystem::path program = downloads_.path() / c.program;
  std::filesystem::copy_file(BuildFolder() / c.program, program);
  for (const wchar_t* dll : kPlantedNames) {
    std::filesystem::copy_file(BuildFolder() / L"planted.dll", downloads_.path() / dll);
  }

  int loads = 0;
  const ProgramRun run =
      RunAndAnswer(program.wstring(), c.arguments, Dismissal::kEnter, [&](HANDLE process) {
        for (const wchar_t* dll : kPlantedNames) {
          loads += LoadInside(process, dll) ? 1 : 0;
        }
      });
  ASSERT_TRUE(run.finished);
  EXPECT_TRUE(run.wow64);
  EXPECT_EQ(run.exit_code, 0u);
  ASSERT_EQ(run.dialogs.size(), 1u);
  ASSERT_EQ(loads, static_cast<int>(std::size(kPlantedNames)));
  for (const wchar_t* dll : kPlantedNames) {
    SCOPED_TRACE(std::filesystem::path(dll).string());
    EXPECT_EQ(std::filesystem::exists(downloads_.path() / (std::wstring(dll) + L".loaded")),
              c.loads_planted);
  }
}

INSTANTIATE_TEST_SUITE_P(Downloads, DllPlantingTest, testing::ValuesIn(kCases), CaseName());

}  // namespace
}  // namespace quillbax
