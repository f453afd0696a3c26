// The lookup: one pass over a hive's sections, its lines from hive_lines, their grammar from
// hive_values, names compared by hive_names and links followed by hive_links.
#include "wine_prefix/wine_registry.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "wine_prefix/hive_lines.h"
#include "wine_prefix/hive_links.h"
#include "wine_prefix/hive_names.h"
#include "wine_prefix/hive_values.h"
#include "wine_prefix/key_header_filter.h"

namespace quillbax::wine {
namespace {

// What one section sets: its default value, whether it marks its key a link, and the link's
// target value. Only what matters here is kept.
struct SectionLines {
  std::optional<StoredValue> default_value;
  bool link = false;
  std::optional<StoredValue> link_value;
};

// One value line ("@=...", or "\"name\"=..." where the empty name is the default value too),
// with its continuation lines. With `all`, every line is parsed and the default value and
// "SymbolicLinkValue" (in any case) are kept; without, only a line of the latter is parsed, and
// one that does not parse is passed over. False when a line that must parse does not.
bool TakeValueLine(Cursor in, Lines& lines, SectionLines& section, bool all) {
  bool is_default = false, is_link_value = false;
  if (in.Take("@=")) {
    is_default = true;
  } else if (in.Take("\"")) {
    static constexpr std::u16string_view kLinkValue = u"symboliclinkvalue";
    std::u16string name;
    const auto keep = [&name](char16_t unit) {
      if (name.size() <= kLinkValue.size()) name += unit;  // longer than any name that matters
      return true;
    };
    if (ScanEscaped(in, '"', keep) != Scan::kEnded || !in.Take("=")) return !all;
    is_default = name.empty();
    is_link_value = SameName(name, kLinkValue);
  } else {
    return !all;
  }
  if (!all && !is_link_value) return true;
  std::optional<StoredValue> value = TakeData(in, lines);
  if (!value) return !all;
  if (is_default) section.default_value = std::move(value);
  if (is_link_value) section.link_value = std::move(value);
  return true;
}

// What a section's key is to the lookup.
enum class Role {
  kSkipped,     // another key, not a link as far as its first lines tell: its lines unread
  kKey,         // the sought key
  kDescendant,  // below it: loading it creates the key, and sets nothing on it
  kOther,       // an ancestor, or a key that may be a link: read for "#link" and its target
};

DefaultValueLookup TooLarge() {
  DefaultValueLookup result;
  result.status = DefaultValueLookup::Status::kTooLarge;
  return result;
}

// The answer for a file that was not read to its end, or whose key's lines do not parse.
DefaultValueLookup Unreadable(const Lines& lines) {
  return lines.too_large() ? TooLarge() : DefaultValueLookup();
}

// What the pass over a hive (FindIn) knows of the sought key, section by section in file order:
// the key's default value as its sections so far leave it, the links met, and the section being
// read.
class KeyLookup {
 public:
  explicit KeyLookup(std::u16string_view key_path)
      : key_(Normalised(key_path, false)), folded_key_(Normalised(key_, true)), filter_(key_) {}

  // Whether a header, its text after "[", may start a section that matters (KeyHeaderFilter).
  bool MayMatter(std::string_view header) const { return filter_.MayMatter(header); }

  // Whether no section is being read: the pass is between sections, or in one whose lines go
  // unread (kSkipped).
  bool BetweenSections() const { return section_.role == Role::kSkipped; }

  // Starts the section whose header's name is at `name`, just after its "[".
  void StartSection(Cursor name);
  // A line of the section being read, not a header; false when it is one of the key's own and
  // does not parse.
  bool TakeLine(Cursor in, Lines& lines);
  // Ends the section being read, if any, keeping what it tells.
  void EndSection();

  // Whether the links noted hold more than kMostLinkUnits.
  bool TooManyLinks() const { return links_.held() > kMostLinkUnits; }
  // The answer, once every section is ended.
  DefaultValueLookup Answer();

 private:
  // Notes what the section ending tells of links: whether its key is one and where it leads.
  void NoteLinks();
  // Whether `entry`, a link not yet known to, now leads toward the key: to it, an ancestor or a
  // descendant, or to a key at or above another link that leads toward it (a section named
  // through both lands there); if so, it is marked.
  bool MarkIfTowardKey(LinkKey& entry);
  // Whether a section that lands at `lands` (folded, links resolved) reaches the key that way.
  bool LeadsTowardKey(std::u16string_view lands) const;
  // Lets the headers of `path`, a link that leads toward the key, through the filter.
  void AddLinkTowardKey(const std::u16string& path);

  const std::u16string key_;
  const std::u16string folded_key_;
  // Outside the sections that matter, only headers that may start one are decoded: those of
  // sections that Lines::NextWantedSection cannot pass over knowing they do not (those that hold
  // "#link", among others), and those KeyHeaderFilter lets through: the key's, its ancestors'
  // and descendants', and those at or under links that lead toward it (`toward_key_`).
  KeyHeaderFilter filter_;
  std::vector<std::u16string> toward_key_;  // the paths of the links that lead toward the key

  LinkKeys links_;
  bool key_seen_ = false;
  std::optional<StoredValue> default_value_;  // the key's, as its sections so far leave it

  // The section being read.
  struct Section {
    Role role = Role::kSkipped;
    std::u16string path;  // folded, links resolved
    SectionLines lines;
  };
  Section section_;
};

void KeyLookup::StartSection(Cursor name) {
  const std::optional<std::u16string> header_name = HeaderName(name);
  // A section whose name does not parse, or whose links lead nowhere, is not loaded.
  std::optional<std::u16string> resolved =
      header_name ? links_.Resolve(Normalised(*header_name, true)) : std::nullopt;
  if (!resolved || resolved->empty()) return;
  section_.path = std::move(*resolved);
  const std::u16string& path = section_.path;
  if (path == folded_key_) {
    section_.role = Role::kKey;
    key_seen_ = true;
  } else if (Within(path, folded_key_)) {
    section_.role = Role::kDescendant;
    key_seen_ = true;
  } else {
    section_.role = Role::kOther;
  }
}

bool KeyLookup::TakeLine(Cursor in, Lines& lines) {
  if (section_.role == Role::kSkipped || section_.role == Role::kDescendant) return true;
  if (in.Take("#link")) {
    if (OnlyBlanks(in.rest())) section_.lines.link = true;
    return true;
  }
  if (in.done() || in.peek() == '#' || in.peek() == ';') return true;
  // The key's own lines must all parse; of other keys', only the link's target is read.
  return TakeValueLine(in, lines, section_.lines, section_.role == Role::kKey);
}

void KeyLookup::EndSection() {
  if (section_.role == Role::kKey) {
    if (section_.lines.default_value) default_value_ = std::move(section_.lines.default_value);
  }
  if (section_.role == Role::kKey || section_.role == Role::kOther) NoteLinks();
  section_ = {};
}

void KeyLookup::NoteLinks() {
  const std::u16string& path = section_.path;
  const bool ancestor = path.size() < folded_key_.size() && Within(folded_key_, path);
  if (!section_.lines.link && section_.role != Role::kKey && !ancestor && !links_.Find(path)) {
    return;
  }
  LinkKey& entry = links_.Add(path);
  entry.link = entry.link || section_.lines.link;
  if (section_.lines.link_value) links_.SetTarget(entry, *section_.lines.link_value);
  if (!entry.link || !MarkIfTowardKey(entry)) return;
  AddLinkTowardKey(path);
  // Links that lead through this one, or to a key above it, now lead toward the key too, and
  // so do links that lead to those: each looked at again until no more do.
  for (std::size_t known = 0; known != toward_key_.size();) {
    known = toward_key_.size();
    for (auto& [other_path, other] : links_) {
      if (other.link && MarkIfTowardKey(other)) AddLinkTowardKey(other_path);
    }
  }
}

bool KeyLookup::MarkIfTowardKey(LinkKey& entry) {
  // Once every header is let through, which links lead where no longer matters.
  if (entry.toward_key || !entry.target || filter_.LetsAllThrough()) return false;
  // Most targets pass no other link: they land as they stand.
  if (!links_.FirstLink(entry.folded_target, true)) {
    entry.toward_key = LeadsTowardKey(entry.folded_target);
  } else {
    const std::optional<std::u16string> lands = links_.Resolve(entry.folded_target);
    entry.toward_key = lands && LeadsTowardKey(*lands);
  }
  return entry.toward_key;
}

bool KeyLookup::LeadsTowardKey(std::u16string_view lands) const {
  return Within(lands, folded_key_) || Within(folded_key_, lands) ||
         std::any_of(toward_key_.begin(), toward_key_.end(),
                     [lands](const std::u16string& link) { return Within(link, lands); });
}

void KeyLookup::AddLinkTowardKey(const std::u16string& path) {
  filter_.AddLinkToKey(path);
  toward_key_.push_back(path);
}

DefaultValueLookup KeyLookup::Answer() {
  DefaultValueLookup answer;
  answer.status = DefaultValueLookup::Status::kNoKey;
  if (const auto link = links_.FirstLink(folded_key_, true)) {
    // A link whose target is not below the machine root leads nowhere that is looked in.
    const LinkKey& entry = *link->second;
    if (entry.target) answer.link = *entry.target + key_.substr(link->first);
    return answer;
  }
  if (key_seen_) {
    answer.status = DefaultValueLookup::Status::kFound;
    answer.value = std::move(default_value_);
  }
  return answer;
}

// The parser, one pass: the header line, then key headers, and the lines of the sections that
// matter. Every section of the sought key is merged in file order; links along the way are
// followed as they stand when each section is read, the way Wine loads the file; links along
// the sought key's own path are reported as they stand at the end, the way Wine looks it up.
DefaultValueLookup FindIn(Lines& lines, std::u16string_view key_path, HeaderShortcut shortcut) {
  const std::optional<std::string_view> file_header = lines.Next();
  if (!file_header || *file_header != "WINE REGISTRY Version 2") return DefaultValueLookup();

  KeyLookup lookup(key_path);
  const auto may_matter = [&lookup](std::string_view text) { return lookup.MayMatter(text); };
  while (true) {
    const bool between_sections = lookup.BetweenSections();
    const std::optional<std::string_view> line =
        between_sections && shortcut.enabled ? lines.NextWantedSection(may_matter, shortcut.held)
                                             : lines.Next();
    if (!line) break;
    Cursor in(*line);
    if (in.Take("[")) {
      lookup.EndSection();
      if (lookup.TooManyLinks()) return TooLarge();
      if (!between_sections) {
        // The next section starts: the shortcut decides whether it is read.
        lines.PutBack();
        continue;
      }
      lookup.StartSection(in);
      continue;
    }
    if (!lookup.TakeLine(in, lines)) return Unreadable(lines);
  }
  lookup.EndSection();
  if (lines.failed()) return Unreadable(lines);
  if (lookup.TooManyLinks()) return TooLarge();
  return lookup.Answer();
}

}  // namespace

DefaultValueLookup FindDefaultValue(const ReadMore& read, std::u16string_view key_path,
                                    std::size_t most, HeaderShortcut shortcut) {
  Lines lines(read, most);
  return FindIn(lines, key_path, shortcut);
}

}  // namespace quillbax::wine
