// The reasons the Linux program gives for a failure, from what the prefix's registry and the
// file Wine would open report.
#include "linux_program/failure_reason.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "linux_program/prefix_state.h"
#include "linux_texts/texts.h"
#include "patch/game_location.h"
#include "patch/patch_table.h"
#include "patch/run.h"
#include "platform/handles-posix.h"
#include "test/stand_in_prefix.h"
#include "test/system_file.h"
#include "test/wine_hive.h"
#include "wine_prefix/prefix_file.h"
#include "wine_prefix/prefix_registry.h"
#include "wine_prefix/wine_registry.h"

namespace quillbax {
namespace {

class WinePrefixTest : public testing::Test {
 protected:
  ScopedTempDir dir_;
};

// The reason a run gives names the step that failed and what it failed on, in the words of
// that step: each problem the registry and the file report, put into words.
TEST_F(WinePrefixTest, FailureReasonNamesTheStepThatFailed) {
  namespace fs = std::filesystem;
  // Laid out afresh for each case.
  const fs::path folder = dir_.path() / "prefix";
  const std::string hive = (folder / "system.reg").string();
  // The game file as Wine reaches it: through the drive's link.
  const std::string game = (folder / "dosdevices" / "c:" / "q.exe").string();
  const std::string at_c = "@=\"C:\\\\q.exe\"\n";
  struct Case {
    const char* name;
    std::optional<std::string> system_reg;  // nothing: a folder named system.reg
    std::string game_file;                  // its bytes; "|" for a FIFO
    std::string reason;
  };
  const Case cases[] = {
      {"the hive is a folder", std::nullopt, "", Say(texts::kNotRegularFile, {hive})},
      {"the key is not there", kHeader + Key(R"(Software\\Other)", at_c), "",
       Say(texts::kNotRegisteredThere, {hive})},
      {"not a registry", "MZ\x90\n", "", Say(texts::kNotARegistry, {hive})},
      {"links in a circle",
       kHeader + LinkKey(R"(Software\\A)", u"\\Registry\\Machine\\Software\\B") +
           LinkKey(R"(Software\\B)", u"\\Registry\\Machine\\Software\\A") +
           LinkKey(kAppPaths, u"\\Registry\\Machine\\Software\\A"),
       "", Say(texts::kLinksInACircle, {hive})},
      {"a drive the prefix lacks", Hive("@=\"Q:\\\\q.exe\"\n"), "",
       Say(texts::kPathUnresolved,
           {"Q:\\q.exe", folder.string(), Explain(wine::PathRefusal::kMissingDrive)})},
      {"a path that is no Unicode", Hive("@=\"C:\\\\\\xd800.exe\"\n"), "",
       Say(texts::kPathUnresolvedUnshown,
           {folder.string(), Explain(wine::PathRefusal::kNotUnicode)})},
      {"the game file is missing", Hive(at_c), "", game + ": No such file or directory"},
      {"the game file is a folder", Hive(at_c), "/", game + ": Is a directory"},
      {"the game file is a FIFO", Hive(at_c), "|", Say(texts::kNotRegularFile, {game})},
      {"the game file is another", Hive(at_c), "MZ short",
       Say(texts::kNotTheRelease, {game, "8 bytes"})},
      {"the entry names no file", Hive("@=\"\"\n"), "", Say(texts::kEntryNamesNoFile, {hive})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder);
    const StandInPrefix prefix(folder);
    if (c.system_reg) {
      prefix.WriteSystemReg(*c.system_reg);
    } else {
      fs::create_directory(prefix.system_reg());
    }
    const fs::path stored = prefix.drive_c() / "q.exe";
    if (c.game_file == "|") {
      ASSERT_EQ(::mkfifo(stored.c_str(), 0644), 0);
    } else if (c.game_file == "/") {
      fs::create_directory(stored);
    } else if (!c.game_file.empty()) {
      std::ofstream(stored, std::ios::binary) << c.game_file;
    }
    WinePrefixRegistry registry(prefix.path().string());
    WineTargetFile file(prefix.path().string());
    EXPECT_NE(PatchGame(registry, file), Outcome::kPatched);
    EXPECT_EQ(FailureReason(registry, file), c.reason);
  }
}

// A prefix the search found is judged by what a look finds there, without writing; a copy left
// behind (its game file gone, or another version) is named with the reason the look met, in the
// words a run gives: the first step that failed and what it failed on.
TEST_F(WinePrefixTest, LeftBehindReasonSaysWhatTheLookFound) {
  namespace fs = std::filesystem;
  using launchers::GameCopy;
  const fs::path folder = dir_.path() / "prefix";
  const std::string hive = (folder / "system.reg").string();
  const std::string game = (folder / "dosdevices" / "c:" / "q.exe").string();
  const std::string at_c = "@=\"C:\\\\q.exe\"\n";
  std::string release(kMinTargetSize, '\0');
  release[0] = 'M';
  release[1] = 'Z';
  struct Case {
    const char* name;
    std::string system_reg;
    // Its bytes; "|" for a FIFO, "/" for a folder, "" for none, "2" for two files whose names
    // differ only in case.
    std::string game_file;
    GameCopy copy;
    std::string reason;  // for a copy left behind
  };
  const Case cases[] = {
      {"no registration", kHeader, "", GameCopy::kNotRegistered, ""},
      {"the entry names no file", Hive("@=\"\"\n"), "", GameCopy::kFileMissing,
       Say(texts::kEntryNamesNoFile, {hive})},
      {"the entry is a number", Hive("@=dword:00000001\n"), "", GameCopy::kFileMissing,
       Say(texts::kEntryNamesNoFile, {hive})},
      {"a drive the prefix lacks", Hive("@=\"Q:\\\\q.exe\"\n"), "", GameCopy::kFileMissing,
       Say(texts::kPathUnresolved,
           {"Q:\\q.exe", folder.string(), Explain(wine::PathRefusal::kMissingDrive)})},
      {"a path that is no Unicode", Hive("@=\"C:\\\\\\xd800.exe\"\n"), "", GameCopy::kFileMissing,
       Say(texts::kPathUnresolvedUnshown,
           {folder.string(), Explain(wine::PathRefusal::kNotUnicode)})},
      {"the game file is missing", Hive(at_c), "", GameCopy::kFileMissing,
       game + ": No such file or directory"},
      {"the game file is another", Hive(at_c), "MZ short", GameCopy::kUnsupported,
       Say(texts::kNotTheRelease, {game, "8 bytes"})},
      {"the game file is a FIFO", Hive(at_c), "|", GameCopy::kUnsupported,
       Say(texts::kNotRegularFile, {game})},
      {"the game file is a folder", Hive(at_c), "/", GameCopy::kUnsupported,
       Say(texts::kNotRegularFile, {game})},
      {"the release", Hive(at_c), release, GameCopy::kCopy, ""},
      {"two files that differ in case", Hive(at_c), "2", GameCopy::kCopy, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder);
    const StandInPrefix prefix(folder);
    prefix.WriteSystemReg(c.system_reg);
    const fs::path stored = prefix.drive_c() / "q.exe";
    if (c.game_file == "|") {
      ASSERT_EQ(::mkfifo(stored.c_str(), 0644), 0);
    } else if (c.game_file == "/") {
      fs::create_directory(stored);
    } else if (c.game_file == "2") {
      std::ofstream(stored, std::ios::binary) << release;
      std::ofstream(prefix.drive_c() / "Q.EXE", std::ios::binary) << release;
    } else if (!c.game_file.empty()) {
      std::ofstream(stored, std::ios::binary) << c.game_file;
    }
    const PrefixState state = ExaminePrefix(folder.string());
    EXPECT_EQ(Verdict(state), c.copy);
    EXPECT_EQ(LeftBehindReason(state), c.reason);
  }
}

// Hives on disk that no lookup may take long over or hold whole: each is read up to the bound
// that stops it, and the reason says which. A registry link on the way to the key sends the
// lookup through the hive again; the bound holds for both readings together. The lines are of
// blanks, which Wine passes over as the reader does; a file without a line feed is left sparse
// (its zeros make it no registry whichever bound or rule stops the reading first).
TEST_F(WinePrefixTest, HugeHivesAreReadUpToTheirBound) {
  struct Case {
    const char* name;
    std::string start;  // the lines before the zeros
    std::size_t size;
    std::size_t line;    // a line feed every so many bytes; 0 for none
    const Text* reason;  // nullptr: the game is found
  };
  const std::string game = Key(kAppPaths + R"(\\quillbax.exe)", "@=\"C:\\\\q.exe\"\n");
  const std::string moved =
      LinkKey(kAppPaths, u"\\Registry\\Machine\\Software\\Moved\\App Paths") +
      Key(R"(Software\\Moved\\App Paths\\quillbax.exe)", "@=\"C:\\\\q.exe\"\n");
  const std::string filler = Key(R"(Software\\Filler)", "");  // the zeros are its lines
  const Case cases[] = {
      {"1 GiB without a line feed", kHeader, std::size_t{1} << 30, 0, &texts::kNotARegistry},
      {"lines of 8 MiB, one byte over the bound", kHeader, wine::kMaxHiveSize + 1, 8 << 20,
       &texts::kHiveTooLarge},
      {"130 MiB, read once", kHeader + game + filler, 130 << 20, 8 << 20, nullptr},
      {"130 MiB, read twice through a link", kHeader + moved + filler, 130 << 20, 8 << 20,
       &texts::kHiveTooLarge},
  };
  const std::string hive = (dir_.path() / "system.reg").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      const UniqueFd fd(::open(hive.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
      ASSERT_TRUE(fd.valid());
      ASSERT_EQ(::pwrite(fd.get(), c.start.data(), c.start.size(), 0),
                static_cast<ssize_t>(c.start.size()));
      if (c.line != 0) {
        std::string line(c.line, ' ');
        line.back() = '\n';
        for (std::size_t at = c.start.size(); at < c.size; at += line.size()) {
          const std::size_t part = std::min(line.size(), c.size - at);
          ASSERT_EQ(::pwrite(fd.get(), line.data(), part, static_cast<off_t>(at)),
                    static_cast<ssize_t>(part));
        }
      }
      ASSERT_EQ(::ftruncate(fd.get(), static_cast<off_t>(c.size)), 0);
    }
    WinePrefixRegistry registry(dir_.path().string());
    EXPECT_EQ(registry.OpenMachineKey(kRegistrationKey), c.reason == nullptr);
    EXPECT_EQ(HiveProblem(registry),
              c.reason ? Say(*c.reason, {hive, std::to_string(wine::kMaxHiveSize >> 20)}) : "");
  }
}

// The reason line quotes the prefix's folder and the paths from its hive as they stand; no
// byte of them reaches the terminal as a control.
TEST(FailureReason, ShowsControlCharactersEscaped) {
  const std::string prefix = "/nonexistent/\x1b[31mred\nprefix";
  WinePrefixRegistry registry(prefix);
  WineTargetFile file(prefix);
  EXPECT_FALSE(registry.OpenMachineKey(u"Software\\Key"));
  const std::string reason = FailureReason(registry, file);
  EXPECT_NE(reason.find("/nonexistent/\\x1b[31mred\\x0aprefix/system.reg"), std::string::npos)
      << reason;
  for (const char c : reason) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << reason;
}

}  // namespace
}  // namespace quillbax
