#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <variant>

#include "launchers/json_document.h"
#include "launchers/key_values.h"
#include "launchers/prefix_decision.h"
#include "launchers/yaml_document.h"

namespace quillbax::launchers {
namespace {

namespace fs = std::filesystem;

// A fresh folder for one test, removed after it.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "launchers_test.XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempFolder() { fs::remove_all(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

void WriteFile(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// `depth` levels of `open`, `inner` within them, then as many of `close`.
std::string Nested(int depth, std::string_view open, std::string_view close,
                   std::string_view inner = "") {
  std::string text;
  for (int i = 0; i < depth; ++i) text += open;
  text += inner;
  for (int i = 0; i < depth; ++i) text += close;
  return text;
}

TEST(KeyValues, ReadsSteamsLibraryList) {
  // As Steam writes it, with what its reader also takes: comments, bare words, conditions.
  const std::optional<std::vector<KeyValue>> document = ParseKeyValues(
      "// written by Steam\n"
      "\"libraryfolders\"\n{\n"
      "\t\"0\"\n\t{\n\t\t\"path\"\t\t\"/home/u/.local/share/Steam\"\n"
      "\t\t\"apps\"\n\t\t{\n\t\t\t\"228980\"\t\t\"123\"\n\t\t}\n\t}\n"
      "\t\"1\" { \"PATH\" \"/mnt/\\\"SSD\\\" \\\\ games\" [$LINUX] }\n"
      "\tcontentstatsid \"-42\"\n}\n");
  ASSERT_TRUE(document);
  ASSERT_EQ(document->size(), 1u);
  const KeyValue& folders = document->front();
  ASSERT_TRUE(folders.block);
  ASSERT_EQ(folders.children.size(), 3u);
  EXPECT_EQ(folders.children[0].Find("path")->value, "/home/u/.local/share/Steam");
  EXPECT_EQ(folders.children[1].Find("path")->value, "/mnt/\"SSD\" \\ games");
  EXPECT_EQ(folders.Find("CONTENTSTATSID")->value, "-42");
}

TEST(KeyValues, RefusesWhatDoesNotParse) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"unclosed quote", "\"a\" \"b"},
      {"unclosed block", "\"a\" { \"b\" \"c\""},
      {"stray close", "\"a\" \"b\" }"},
      {"key without value", "\"a\""},
      {"block as key", "{ \"a\" \"b\" }"},
      // Well formed but for its depth: one block more than the cap.
      {"nested too deep", Nested(kMaxKeyValuesDepth + 1, "\"k\" { ", "} ", "\"k\" \"v\" ")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(ParseKeyValues(c.text));
  }
}

TEST(KeyValues, TakesALongLineAndDeepNestingUpToTheCap) {
  const std::string long_path(200000, 'p');
  const auto document =
      ParseKeyValues("\"libraryfolders\" { \"0\" { \"path\" \"" + long_path + "\" } }");
  ASSERT_TRUE(document);
  EXPECT_EQ(document->front().children[0].Find("path")->value, long_path);

  EXPECT_TRUE(ParseKeyValues(Nested(kMaxKeyValuesDepth, "\"k\" { ", "} ", "\"k\" \"v\" ")));
}

TEST(Yaml, ReadsMappingsScalarsAndSequences) {
  // Double-quoted with escapes, continued onto the next line; a plain scalar folded at a space.
  const std::optional<YamlNode> document = ParseYaml(
      "game:\n"
      "  exe: C:\\quillbax.exe\n"
      "  prefix: \"/home/u/\\u0418\\u0433\\u0440\\u044B/very long \\\n"
      "    name\"\n"
      "  args:\n  - a\n  - b\n"
      "system: {}\n"
      "folded: one\n  two\n"
      "game2: &anchor {prefix: /x}\n"
      "alias: *anchor\n"
      "Path: /first\n"
      "Path: /second\n"
      "none: ~\n"
      "tilde: '~'\n");
  ASSERT_TRUE(document);
  EXPECT_EQ(document->ScalarAt({"game", "prefix"}), "/home/u/Игры/very long name");
  EXPECT_EQ(document->ScalarAt({"folded"}), "one two");
  EXPECT_EQ(document->Find("game")->Find("args")->children.size(), 2u);
  EXPECT_FALSE(document->ScalarAt({"game"}));             // a mapping, not a scalar
  EXPECT_FALSE(document->ScalarAt({"game", "missing"}));  // no such key
  EXPECT_EQ(document->ScalarAt({"alias"}), "");           // aliases are not expanded
  EXPECT_EQ(document->ScalarAt({"Path"}), "/second");     // a repeated key: the last counts
}

TEST(Yaml, RefusesWhatDoesNotParseOrNestsTooDeep) {
  EXPECT_FALSE(ParseYaml("game: [unclosed\n"));
  EXPECT_FALSE(ParseYaml("\"unclosed\n"));
  EXPECT_FALSE(ParseYaml(Nested(kMaxYamlDepth + 1, "[", "]")));
  EXPECT_TRUE(ParseYaml(Nested(kMaxYamlDepth, "[", "]")));
  EXPECT_FALSE(ParseYaml(std::string("a: \xff\xfe\n", 7)));  // not UTF-8
  // Anchors cannot make a small file large: an alias stays one empty scalar.
  std::string laughs = "a: &a [x, x, x, x, x, x, x, x, x, x]\n";
  for (char c = 'b'; c <= 'j'; ++c) {
    const char previous = static_cast<char>(c - 1);
    laughs += std::string(1, c) + ": &" + c + " [*" + previous + ", *" + previous + ", *" +
              previous + ", *" + previous + "]\n";
  }
  const std::optional<YamlNode> document = ParseYaml(laughs);
  ASSERT_TRUE(document);
  EXPECT_EQ(document->Find("j")->children.size(), 4u);
  EXPECT_TRUE(document->Find("j")->children[0].children.empty());
}

TEST(Json, ReadsStringsAndRefusesMalformedOrDeepDocuments) {
  const std::optional<nlohmann::json> document = ParseJson(
      "{\n  \"q\": {\n    \"winePrefix\": \"/home/u/\\u0418\\u0433\\u0440\\u044b\"\n  }\n}");
  ASSERT_TRUE(document);
  EXPECT_EQ(StringAt((*document)["q"], "winePrefix"), "/home/u/Игры");
  EXPECT_FALSE(StringAt((*document)["q"], "missing"));
  EXPECT_FALSE(StringAt(*document, "q"));  // an object, not a string

  EXPECT_TRUE(ParseJson(Nested(kMaxJsonDepth, "[", "]")));
  for (const std::string& refused :
       {Nested(kMaxJsonDepth + 1, "[", "]"), Nested(100000, "{\"a\":", "}", "0"),
        std::string("{\"a\": \"\xff\"}"), std::string("{\"a\": 1} trailing"), std::string(""),
        std::string("{\"a\": 1,}")}) {
    SCOPED_TRACE(refused.substr(0, 40));
    EXPECT_FALSE(ParseJson(refused));
  }
}

// Faugus names folders with $VARIABLES and ~, expanded as the shell and Python's
// os.path.expandvars expand them: an unset or malformed one is left as it stands. A name that
// grows too long to be a path names nothing, and is not looked in.
TEST(PrefixSearch, ExpandsVariablesInTheFoldersFaugusNames) {
  const TempFolder home;
  const std::string long_value(PATH_MAX / 2, 'v');  // as long as a variable's value can be
  const UserFolders folders{home.path(), home.path() + "/.local/share", home.path() + "/.config",
                            [&](const std::string& name) -> std::optional<std::string> {
                              if (name == "GAMES") return home.path() + "/Игры";
                              if (name == "SUB") return "e";
                              if (name == "LONG") return long_value;
                              return std::nullopt;
                            }};
  const struct {
    std::string named;
    std::string found;  // the prefix found, below the home; empty for none
    std::string wrong;  // a prefix below the home that a wrong expansion would name
  } cases[] = {
      {"$GAMES/a", "/Игры/a", ""},
      {"${GAMES}/b", "/Игры/b", ""},
      {"~/$SUB", "/e", ""},
      // Left as written: a folder named "$UNSET", not the one an empty value would make.
      {"~/$UNSET/c", "/$UNSET/c", "/c"},
      {"${GAMES/c", "", "/Игры/c"},            // unclosed: left as written, not an absolute path
      {home.path() + "/d$", "/d$", "/d"},      // a lone "$" at the end
      {home.path() + "/f${}", "/f${}", "/f"},  // no name
      // Grows past a path's length: a file of these would otherwise make gigabytes.
      {"~/$LONG$LONG$LONG$LONG", "", ""},
      {"/" + std::string(PATH_MAX, 'n'), "", ""},  // too long as it stands
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.named);
    fs::remove_all(home.path());
    fs::create_directories(home.path());
    for (const std::string& prefix : {c.found, c.wrong}) {
      if (!prefix.empty()) {
        WriteFile(home.path() + prefix + "/system.reg", "WINE REGISTRY Version 2\n");
      }
    }
    WriteFile(home.path() + "/.local/share/faugus-launcher/games.json",
              nlohmann::json::array({{{"prefix", c.named}}}).dump(2));
    std::vector<std::string> found;
    const PrefixSearch search = FindLauncherPrefixes(folders);
    for (const FoundPrefix& prefix : search.prefixes) {
      if (prefix.launcher == "Faugus") found.push_back(prefix.folder);
    }
    for (const PlaceLookedIn& place : search.looked_in) EXPECT_LT(place.place.size(), PATH_MAX);
    EXPECT_EQ(found, c.found.empty() ? std::vector<std::string>{}
                                     : std::vector<std::string>{home.path() + c.found});
  }
}

// The prefix decision: what is named wins over the search; the search's one, several or none.
TEST(PrefixDecision, NamedThenWinePrefixThenTheOneTheSearchFinds) {
  const TempFolder home;
  for (const std::string name : {".wine", "Games/a", "Games/b"}) {
    WriteFile(home.path() + "/" + name + "/system.reg", "WINE REGISTRY Version 2\n");
  }
  const UserFolders folders{
      home.path(), home.path() + "/.local/share", home.path() + "/.config", {}};
  std::set<std::string> holding;
  const auto holds = [&holding](const std::string& prefix) {
    return PrefixVerdict{holding.contains(prefix) ? GameCopy::kCopy : GameCopy::kNotRegistered, {}};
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

  holding = {home.path() + "/Games/b"};
  decision = DecidePrefix({"", std::nullopt, folders}, holds);
  ASSERT_TRUE(std::holds_alternative<OnePrefix>(decision));
  EXPECT_EQ(std::get<OnePrefix>(decision).prefix.folder, home.path() + "/Games/b");
  EXPECT_EQ(std::get<OnePrefix>(decision).prefix.launcher, "Lutris");
  EXPECT_TRUE(std::get<OnePrefix>(decision).searched());

  holding = {home.path() + "/Games/b", home.path() + "/.wine"};
  decision = DecidePrefix({"", std::nullopt, folders}, holds);
  ASSERT_TRUE(std::holds_alternative<SeveralPrefixes>(decision));
  const std::vector<FoundPrefix>& several = std::get<SeveralPrefixes>(decision).prefixes;
  ASSERT_EQ(several.size(), 2u);
  EXPECT_EQ(several[0].launcher, "Wine");
  EXPECT_EQ(several[1].folder, home.path() + "/Games/b");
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
          return PrefixVerdict{holds.at(prefix), "why " + prefix};
        },
        [&](std::size_t looked_into) {
          EXPECT_EQ(looked_into, judged);
          EXPECT_EQ(looked_into, ++told);
        });
    EXPECT_EQ(told, c.copies.size());
    std::string taken, left;
    const auto name_left = [&left](const std::vector<LeftBehind>& all) {
      for (const LeftBehind& l : all) {
        EXPECT_EQ(l.verdict.why, "why " + l.prefix.folder);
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
