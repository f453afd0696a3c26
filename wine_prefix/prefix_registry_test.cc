// The machine hive of a prefix as the core's registry: the key opened from its system.reg, its
// default value read into the caller's buffer, and why a key could not be opened.
#include "wine_prefix/prefix_registry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "patch/game_location.h"
#include "test/bytes.h"
#include "test/system_file.h"
#include "test/wine_hive.h"

namespace quillbax {
namespace {

using namespace std::string_literals;

namespace fs = std::filesystem;
using Problem = WinePrefixRegistry::Problem;
using ReadStatus = Registry::ReadStatus;

class WinePrefixRegistryTest : public testing::Test {
 protected:
  void WriteHive(const std::string& text) {
    std::ofstream(dir_.path() / "system.reg", std::ios::binary) << text;
  }

  ScopedTempDir dir_;
  WinePrefixRegistry registry_{dir_.path().string()};
};

TEST_F(WinePrefixRegistryTest, ReadsTheKeysDefaultValueIntoTheBuffer) {
  WriteHive(Hive("@=\"C:\\\\q.exe\"\n"));
  EXPECT_EQ(registry_.hive_path(), (dir_.path() / "system.reg").string());
  ASSERT_TRUE(registry_.OpenMachineKey(kRegistrationKey));
  EXPECT_EQ(registry_.fault(), std::nullopt);
  const std::vector<std::byte> stored = Utf16Le(u"C:\\q.exe");

  std::array<std::byte, 64> buffer{};
  const Registry::Value value = registry_.ReadDefaultValue(buffer);
  EXPECT_EQ(value.status, ReadStatus::kRead);
  EXPECT_EQ(value.type, kRegString);
  ASSERT_EQ(value.size, stored.size());
  EXPECT_TRUE(std::equal(stored.begin(), stored.end(), buffer.begin()));

  // A buffer just large enough, and one a byte short, which is given nothing but the size.
  std::vector<std::byte> exact(stored.size());
  EXPECT_EQ(registry_.ReadDefaultValue(exact).status, ReadStatus::kRead);
  EXPECT_EQ(exact, stored);
  std::vector<std::byte> short_by_one(stored.size() - 1);
  const Registry::Value too_small = registry_.ReadDefaultValue(short_by_one);
  EXPECT_EQ(too_small.status, ReadStatus::kTooLarge);
  EXPECT_EQ(too_small.type, kRegString);
  EXPECT_EQ(too_small.size, stored.size());
  EXPECT_EQ(short_by_one, std::vector<std::byte>(stored.size() - 1));
}

TEST_F(WinePrefixRegistryTest, AKeyWithoutADefaultValueOrWithOneCutShort) {
  WriteHive(Hive("\"Path\"=\"C:\\\\x\"\n"));
  ASSERT_TRUE(registry_.OpenMachineKey(kRegistrationKey));
  std::array<std::byte, 64> buffer;
  EXPECT_EQ(registry_.ReadDefaultValue(buffer).status, ReadStatus::kMissing);

  // Cut short where it was read: too large, whatever the buffer.
  std::string hex = "@=hex(1):";
  for (std::size_t i = 0; i < wine::kMaxValueSize + 10; ++i) hex += "61,";
  WriteHive(Hive(hex + "00\n"));
  ASSERT_TRUE(registry_.OpenMachineKey(kRegistrationKey));
  std::vector<std::byte> large(2 * wine::kMaxValueSize);
  const Registry::Value value = registry_.ReadDefaultValue(large);
  EXPECT_EQ(value.status, ReadStatus::kTooLarge);
  EXPECT_EQ(value.type, kRegString);
}

// Nothing is read before a key is opened, nor after an open that failed, even where an earlier
// one found the key.
TEST_F(WinePrefixRegistryTest, NothingIsReadWithoutAnOpenKey) {
  std::array<std::byte, 64> buffer;
  EXPECT_EQ(registry_.ReadDefaultValue(buffer).status, ReadStatus::kFailed);
  WriteHive(Hive("@=\"C:\\\\q.exe\"\n"));
  ASSERT_TRUE(registry_.OpenMachineKey(kRegistrationKey));
  WriteHive(Hive("@=\"C:\\\\q.exe\"\n", R"(Software\\Other)"));
  EXPECT_FALSE(registry_.OpenMachineKey(kRegistrationKey));
  EXPECT_EQ(registry_.ReadDefaultValue(buffer).status, ReadStatus::kFailed);
}

// A registry link on the way sends the lookup through the hive again, to the link's target.
TEST_F(WinePrefixRegistryTest, FollowsALinkOnTheWay) {
  WriteHive(kHeader + LinkKey(kAppPaths, u"\\Registry\\Machine\\Software\\Moved") +
            Key(R"(Software\\Moved\\quillbax.exe)", "@=\"C:\\\\moved.exe\"\n"));
  ASSERT_TRUE(registry_.OpenMachineKey(kRegistrationKey));
  std::array<std::byte, 64> buffer;
  const Registry::Value value = registry_.ReadDefaultValue(buffer);
  ASSERT_EQ(value.status, ReadStatus::kRead);
  EXPECT_EQ(std::vector<std::byte>(buffer.begin(), buffer.begin() + value.size),
            Utf16Le(u"C:\\moved.exe"));
}

// Why a key could not be opened, for each way a prefix's hive can fail to give it. (Hives that
// stop the reading at its bound on disk: linux_program's failure_reason_test.)
TEST_F(WinePrefixRegistryTest, SaysWhyTheKeyIsNotOpen) {
  std::string only_links = kHeader;
  for (int i = 0; i < 20000; ++i) {
    only_links += "[Software\\\\Link" + std::to_string(i) + "] 1\n#link\n";
  }
  struct Case {
    const char* name;
    std::optional<std::string> hive;  // nothing: none there
    Problem problem;
    int error = 0;
  };
  const Case cases[] = {
      {"no system.reg", std::nullopt, Problem::kSystemError, ENOENT},
      {"the key not there", Hive("@=\"C:\\\\q.exe\"\n", R"(Software\\Other)"),
       Problem::kNotRegistered},
      {"not a registry", "MZ\x90\n", Problem::kNotARegistry},
      // Where Wine's line would end is not known here.
      {"a long line with a NUL byte",
       Hive("\"v\"=\"" + std::string(40, 'a') + "\0\"\n@=\"C:\\\\q.exe\"\n"s),
       Problem::kNotARegistry},
      {"more links than a registry holds", only_links, Problem::kTooLarge},
      {"links in a circle",
       kHeader + LinkKey(R"(Software\\A)", u"\\Registry\\Machine\\Software\\B") +
           LinkKey(R"(Software\\B)", u"\\Registry\\Machine\\Software\\A") +
           LinkKey(kAppPaths, u"\\Registry\\Machine\\Software\\A"),
       Problem::kLinksInACircle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(dir_.path() / "system.reg");
    if (c.hive) WriteHive(*c.hive);
    EXPECT_FALSE(registry_.OpenMachineKey(kRegistrationKey));
    EXPECT_EQ(registry_.fault(), (WinePrefixRegistry::Fault{c.problem, c.error}));
  }
}

// A system.reg that is no regular file is not read: a FIFO would keep the read waiting.
TEST_F(WinePrefixRegistryTest, ASystemRegThatIsNoFileIsNotRead) {
  fs::create_directory(dir_.path() / "system.reg");
  EXPECT_FALSE(registry_.OpenMachineKey(kRegistrationKey));
  EXPECT_EQ(registry_.fault(), (WinePrefixRegistry::Fault{Problem::kNotRegularFile}));
  fs::remove(dir_.path() / "system.reg");
  ASSERT_EQ(::mkfifo((dir_.path() / "system.reg").c_str(), 0644), 0);
  EXPECT_FALSE(registry_.OpenMachineKey(kRegistrationKey));
  EXPECT_EQ(registry_.fault(), (WinePrefixRegistry::Fault{Problem::kNotRegularFile}));
}

}  // namespace
}  // namespace quillbax
