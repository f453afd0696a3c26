// Registry links as a lookup keeps them: their targets in and out of the machine's keys, the
// first link along a path, where a section's name lands through links, as many of them as Wine
// follows, and how much the links of one hive hold.
#include "wine_prefix/hive_links.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "test/bytes.h"

namespace quillbax::wine {
namespace {

using namespace std::string_literals;

// A "SymbolicLinkValue" as Wine stores it: REG_LINK, UTF-16LE without a terminator.
StoredValue LinkValue(std::u16string_view target, std::uint32_t type = 6) {
  StoredValue value;
  value.type = type;
  value.data = Utf16Le(target, 0);
  return value;
}

// Wine follows a link's value whatever its type, where its units start with a backslash.
TEST(HiveLinksTest, LinkTargetsAsWineFollowsThem) {
  using Kind = LinkTarget::Kind;
  struct Case {
    const char* name;
    StoredValue value;
    Kind kind;
    std::u16string path = u"";
  };
  const auto odd = [](StoredValue value) {
    value.data.push_back(std::byte{0x41});
    return value;
  };
  const Case cases[] = {
      {"below the machine root", LinkValue(u"\\Registry\\Machine\\Software\\Moved"), Kind::kMachine,
       u"Software\\Moved"},
      {"the root named in other case", LinkValue(u"\\REGISTRY\\machine\\Software\\Moved"),
       Kind::kMachine, u"Software\\Moved"},
      {"the target's own case kept", LinkValue(u"\\Registry\\Machine\\SOFTWARE\\Игры"),
       Kind::kMachine, u"SOFTWARE\\Игры"},
      {"a string, as a link too", LinkValue(u"\\Registry\\Machine\\Software", 1), Kind::kMachine,
       u"Software"},
      {"a string's terminator, as part of the name", LinkValue(u"\\Registry\\Machine\\A\0"s, 1),
       Kind::kMachine, u"A\0"s},
      {"an odd last byte dropped", odd(LinkValue(u"\\Registry\\Machine\\Software")), Kind::kMachine,
       u"Software"},
      {"the user's keys", LinkValue(u"\\Registry\\User\\S-1-5-21\\Software"), Kind::kElsewhere},
      {"the machine root itself", LinkValue(u"\\Registry\\Machine"), Kind::kMachine},
      {"the machine root with its backslash", LinkValue(u"\\Registry\\Machine\\"), Kind::kMachine},
      {"separators after the machine root, kept", LinkValue(u"\\Registry\\Machine\\\\Software"),
       Kind::kMachine, u"\\Software"},
      {"a longer name than the machine root's", LinkValue(u"\\Registry\\Machines\\Software"),
       Kind::kElsewhere},
      {"no leading backslash", LinkValue(u"Registry\\Machine\\Software"), Kind::kNone},
      {"empty", LinkValue(u""), Kind::kNone},
      {"one byte", odd(LinkValue(u"")), Kind::kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LinkTarget target = ReadLinkTarget(c.value);
    EXPECT_EQ(target.kind, c.kind);
    EXPECT_EQ(target.path, c.path);
  }
}

// `text`, ASCII, as UTF-16.
std::u16string Ascii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Marks `path` (folded) a link to `target`.
void AddLink(LinkKeys& links, std::u16string_view path, std::u16string_view target) {
  LinkKey& key = links.Add(path);
  key.link = true;
  links.SetTarget(key, LinkValue(target));
}

TEST(HiveLinksTest, FirstLinkAlongAPath) {
  LinkKeys links;
  links.Add(u"software");  // an ancestor kept, not a link
  AddLink(links, u"software\\a", u"\\Registry\\Machine\\Software\\Target");
  AddLink(links, u"software\\a\\b\\c", u"\\Registry\\Machine\\Software\\Other");
  std::size_t keys = 0;
  for ([[maybe_unused]] const auto& key : links) ++keys;
  EXPECT_EQ(keys, 3u);

  const auto first = [&links](std::u16string_view path, bool itself) -> std::optional<std::size_t> {
    const auto link = links.FirstLink(path, itself);
    if (!link) return std::nullopt;
    EXPECT_EQ(link->second, links.Find(path.substr(0, link->first)));
    return link->first;
  };
  EXPECT_EQ(first(u"software\\a\\b\\c\\d", true), 10u);
  EXPECT_EQ(first(u"software\\a\\x", false), 10u);
  EXPECT_EQ(first(u"software\\a", true), 10u);
  EXPECT_EQ(first(u"software\\a", false), std::nullopt);
  EXPECT_EQ(first(u"software\\ab\\c", true), std::nullopt);
  EXPECT_EQ(first(u"software\\b", true), std::nullopt);
  EXPECT_EQ(first(u"software", true), std::nullopt);
  EXPECT_EQ(first(u"", true), std::nullopt);
}

TEST(HiveLinksTest, ResolvesThroughLinksAsWineLoadsASection) {
  LinkKeys links;
  AddLink(links, u"software\\a", u"\\Registry\\Machine\\Software\\TARGET");
  AddLink(links, u"software\\target\\b", u"\\Registry\\Machine\\Last");
  AddLink(links, u"software\\user", u"\\Registry\\User\\S-1-5-21");
  AddLink(links, u"software\\x", u"\\Registry\\Machine\\Software\\Y");
  AddLink(links, u"software\\y", u"\\Registry\\Machine\\Software\\X");
  AddLink(links, u"software\\nowhere", u"Registry\\Machine\\Software");
  links.Add(u"software\\untargeted").link = true;
  AddLink(links, u"software\\root", u"\\Registry\\Machine");
  using Status = LinkKeys::Resolved::Status;
  struct Case {
    const char* name;
    std::u16string path;
    Status status;
    std::u16string lands = u"";
  };
  const Case cases[] = {
      {"no link on the way", u"software\\other\\key", Status::kKey, u"software\\other\\key"},
      {"a link on the way", u"software\\a\\key", Status::kKey, u"software\\target\\key"},
      {"the key itself a link", u"software\\a", Status::kKey, u"software\\target"},
      {"a link to a link", u"software\\a\\b\\key", Status::kKey, u"last\\key"},
      {"a link out of the machine's keys", u"software\\user\\key", Status::kElsewhere},
      {"links in a circle", u"software\\x\\key", Status::kNoKey},
      {"a link that leads nowhere", u"software\\nowhere\\key", Status::kNoKey},
      {"a link to the machine key", u"software\\root\\software\\key", Status::kKey,
       u"software\\key"},
      {"a link to the machine key, itself", u"software\\root", Status::kKey, u""},
      {"a link without a target", u"software\\untargeted\\key", Status::kNoKey},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LinkKeys::Resolved resolved = links.Resolve(c.path);
    EXPECT_EQ(resolved.status, c.status);
    EXPECT_EQ(resolved.path, c.lands);
  }
}

// As many links one after another as Wine follows, and not one more: link i leads to link i+1.
TEST(HiveLinksTest, FollowsNoLongerAChainThanWineDoes) {
  for (const int chain : {1, kMaxLinkHops, kMaxLinkHops + 1}) {
    SCOPED_TRACE(chain);
    LinkKeys links;
    for (int i = 0; i < chain; ++i) {
      AddLink(links, Ascii("link" + std::to_string(i)),
              Ascii("\\Registry\\Machine\\Link" + std::to_string(i + 1)));
    }
    const LinkKeys::Resolved lands = links.Resolve(u"link0\\key");
    if (chain <= kMaxLinkHops) {
      EXPECT_EQ(lands.status, LinkKeys::Resolved::Status::kKey);
      EXPECT_EQ(lands.path, Ascii("link" + std::to_string(chain) + "\\key"));
    } else {
      EXPECT_EQ(lands.status, LinkKeys::Resolved::Status::kNoKey);
    }
  }
}

// What the links of a hive hold counts each key's path and each target as it stands now: a
// prefix's few dozen links stay far below the bound; very many keys, or a few long targets,
// pass it.
TEST(HiveLinksTest, CountsWhatTheLinksHold) {
  LinkKeys prefix_like;
  for (int i = 0; i < 60; ++i) {
    AddLink(prefix_like, Ascii("software\\wow6432node\\classes\\link" + std::to_string(i)),
            u"\\Registry\\Machine\\Software\\Classes\\Target");
  }
  EXPECT_LT(prefix_like.held(), kMostLinkUnits / 50);

  LinkKeys many;
  for (int i = 0; i < 20000; ++i) many.Add(Ascii("software\\link" + std::to_string(i)));
  EXPECT_GT(many.held(), kMostLinkUnits);

  LinkKeys one;
  LinkKey& key = one.Add(u"software\\long");
  key.link = true;
  const std::size_t without_target = one.held();
  one.Add(u"software\\long");
  EXPECT_EQ(one.held(), without_target) << "a key added again counts once";
  one.SetTarget(key, LinkValue(u"\\Registry\\Machine\\" + std::u16string(600000, u'a')));
  EXPECT_GT(one.held(), kMostLinkUnits);
  one.SetTarget(key, LinkValue(u"\\Registry\\Machine\\Software"));
  EXPECT_LT(one.held(), without_target + 100) << "a target replaced no longer counts";
  one.SetTarget(key, LinkValue(u"\\Registry\\User\\" + std::u16string(600000, u'a')));
  EXPECT_EQ(one.held(), without_target) << "a target out of the machine's keys is not kept";
}

}  // namespace
}  // namespace quillbax::wine
