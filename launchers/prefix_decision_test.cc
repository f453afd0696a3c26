// The decision among a named prefix and the copies the search finds.
#include "launchers/prefix_decision.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "test/temp_folder.h"

namespace quillbax::launchers {
namespace {

// The prefix decision: what is named wins over the search; the search's one, several or none.
TEST(PrefixDecision, NamedThenWinePrefixThenTheOneTheSearchFinds) {
  const ScopedTempDir home_dir;
  const std::string home = home_dir.path().string();
  for (const std::string name : {".wine", "Games/a", "Games/b"}) {
    WriteTextFile(home + "/" + name + "/system.reg", "WINE REGISTRY Version 2\n");
  }
  const UserFolders folders{home, home + "/.local/share", home + "/.config", {}};
  std::set<std::string> holding;
  const auto holds = [&holding](const std::string& prefix) {
    return holding.contains(prefix) ? GameCopy::kCopy : GameCopy::kNotRegistered;
  };

  PrefixDecision decision = DecidePrefix({"/named", "/from-variable", folders}, holds);
  ASSERT_TRUE(std::holds_alternative<OnePrefix>(decision));
  EXPECT_EQ(std::get<OnePrefix>(decision).prefix.folder, "/named");
  EXPECT_FALSE(std::get<OnePrefix>(decision).searched());

  decision = DecidePrefix({"", "/from-variable", folders}, holds);
  EXPECT_EQ(std::get<OnePrefix>(decision).prefix.folder, "/from-variable");
  decision = DecidePrefix({"", "relative", folders}, holds);
  EXPECT_EQ(std::get<NoPrefix>(decision).why, NoPrefix::Why::kRelativeWinePrefix);
  decision = DecidePrefix({"", std::nullopt, std::nullopt}, holds);
  EXPECT_EQ(std::get<NoPrefix>(decision).why, NoPrefix::Why::kNoHome);

  decision = DecidePrefix({"", std::nullopt, folders}, holds);
  EXPECT_EQ(std::get<NoPrefix>(decision).why, NoPrefix::Why::kNotFound);

  holding = {home + "/Games/b"};
  decision = DecidePrefix({"", std::nullopt, folders}, holds);
  ASSERT_TRUE(std::holds_alternative<OnePrefix>(decision));
  EXPECT_EQ(std::get<OnePrefix>(decision).prefix.folder, home + "/Games/b");
  EXPECT_EQ(std::get<OnePrefix>(decision).prefix.launcher, "Lutris");
  EXPECT_TRUE(std::get<OnePrefix>(decision).searched());

  holding = {home + "/Games/b", home + "/.wine"};
  decision = DecidePrefix({"", std::nullopt, folders}, holds);
  ASSERT_TRUE(std::holds_alternative<SeveralPrefixes>(decision));
  const std::vector<FoundPrefix>& several = std::get<SeveralPrefixes>(decision).prefixes;
  ASSERT_EQ(several.size(), 2u);
  EXPECT_EQ(several[0].launcher, "Wine");
  EXPECT_EQ(several[1].folder, home + "/Games/b");
}

// Among the prefixes the search found, copies left behind (an old install whose game file was
// deleted, another version) stand in no copy's way, and the player hears of each.
TEST(PrefixDecision, CopiesLeftBehindStandInNoCopysWay) {
  constexpr GameCopy kNone = GameCopy::kNotRegistered, kCopy = GameCopy::kCopy,
                     kGone = GameCopy::kFileMissing, kOther = GameCopy::kUnsupported;
  enum Kind { kOne, kSeveral, kNoPrefix };
  const struct {
    const char* name;
    std::vector<GameCopy> copies;  // what each of the prefixes a, b, c holds
    Kind kind;
    std::string taken;        // the one prefix, or the several, in order
    std::string left_behind;  // named as passed over, in order
  } cases[] = {
      {"a copy and an old install", {kCopy, kGone}, kOne, "a", "b"},
      {"an old install first", {kGone, kNone, kCopy}, kOne, "c", "a"},
      {"another version beside a copy", {kOther, kCopy}, kOne, "b", "a"},
      {"two copies, one left behind", {kCopy, kGone, kCopy}, kSeveral, "ac", "b"},
      {"only left behind: the other version tells most", {kGone, kOther, kOther}, kOne, "b", "ac"},
      {"only installs whose file is gone", {kGone, kNone, kGone}, kOne, "a", "c"},
      {"nothing registered", {kNone, kNone}, kNoPrefix, "", ""},
      {"one copy alone", {kNone, kCopy}, kOne, "b", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<FoundPrefix> found;
    std::map<std::string, GameCopy> holds;
    for (std::size_t i = 0; i < c.copies.size(); ++i) {
      const std::string folder(1, static_cast<char>('a' + i));
      found.push_back({"Lutris", folder});
      holds[folder] = c.copies[i];
    }
    // The progress is told each count as soon as that many prefixes have been judged.
    std::size_t judged = 0, told = 0;
    const PrefixDecision decision = DecideAmong(
        found,
        [&](const std::string& prefix) {
          ++judged;
          return holds.at(prefix);
        },
        [&](std::size_t looked_into) {
          EXPECT_EQ(looked_into, judged);
          EXPECT_EQ(looked_into, ++told);
        });
    EXPECT_EQ(told, c.copies.size());
    std::string taken, left;
    const auto name_left = [&left, &holds](const std::vector<LeftBehind>& all) {
      for (const LeftBehind& l : all) {
        EXPECT_EQ(l.copy, holds.at(l.prefix.folder));
        left += l.prefix.folder;
      }
    };
    if (const auto* one = std::get_if<OnePrefix>(&decision)) {
      EXPECT_EQ(c.kind, kOne);
      taken = one->prefix.folder;
      name_left(one->left_behind);
    } else if (const auto* several = std::get_if<SeveralPrefixes>(&decision)) {
      EXPECT_EQ(c.kind, kSeveral);
      for (const FoundPrefix& prefix : several->prefixes) taken += prefix.folder;
      name_left(several->left_behind);
    } else {
      EXPECT_EQ(c.kind, kNoPrefix);
    }
    EXPECT_EQ(taken, c.taken);
    EXPECT_EQ(left, c.left_behind);
  }
}

}  // namespace
}  // namespace quillbax::launchers
