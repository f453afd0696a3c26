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

// The longest value name Wine's server keeps (MAX_VALUE_LEN): a line of a longer one sets
// nothing.
constexpr std::size_t kMaxValueNameUnits = 16383;

// One value line as Wine's loader takes it (parse_value_name, load_value), `in` at its "@" or
// opening quote: the name, blanks, "=", blanks, the data. A line whose name does not parse (or
// is longer than Wine keeps) sets nothing; once it does, the value is set, REG_NONE and empty
// where its data does not parse. The data of the default value (`want_default`) and of
// "SymbolicLinkValue" in any case (`want_link`) is kept; of any other, only the lines its hex
// data goes on in are taken, as Wine takes them.
void TakeValueLine(Cursor in, Lines& lines, SectionLines& section, bool want_default,
                   bool want_link, bool* took_marked = nullptr) {
  bool is_default = true, is_link_value = false;
  if (in.next() == '"') {
    static constexpr std::u16string_view kLinkValue = u"symboliclinkvalue";
    std::u16string name;
    std::size_t units = 0;
    const auto keep = [&name, &units](char16_t unit) {
      ++units;
      if (name.size() <= kLinkValue.size()) name += unit;  // longer than any name that matters
      return true;
    };
    if (ScanEscaped(in, '"', keep) != Scan::kEnded || units > kMaxValueNameUnits) return;
    is_default = units == 0;
    is_link_value = SameName(name, kLinkValue);
  }
  while (IsBlank(in.peek())) in.next();
  if (!in.Take("=")) return;
  while (IsBlank(in.peek())) in.next();
  const bool keep = (is_default && want_default) || (is_link_value && want_link);
  // Of a value that is not kept, only hex data that goes on in the next line matters, and
  // that holds a backslash.
  if (!keep && in.rest().find('\\') == std::string_view::npos) return;
  std::optional<StoredValue> value = TakeData(in, lines, keep, took_marked);
  if (!keep) return;
  if (!value) value = MalformedValue();
  if (is_default) section.default_value = std::move(value);
  if (is_link_value) section.link_value = std::move(value);
}

// What a section's key is to the lookup.
enum class Role {
  kNoKey,       // none: Wine loads no key here (before the first header, or after one it cannot
                // load): its "#" lines are the file's options, its values go nowhere
  kKey,         // the sought key
  kDescendant,  // below it: loading it creates the key, and sets nothing on it
  kOther,       // an ancestor, or a key that may be a link: read for "#link" and its target
  kRoot,        // the machine key itself ("[]")
  kUncertain,   // one this reader cannot tell where Wine loads, if at all: through a link out of
                // the machine's keys, or named longer than a path that matters; never in the
                // machine's keys but through a link made there, which its "#link" would make
};

// What a line tells the pass over the hive.
enum class Step {
  kOn,      // read on
  kEnd,     // Wine's loading ends here (what it loaded so far stays)
  kRefuse,  // what Wine makes of the line may matter, and is not known here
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

  // Starts the section whose header's name is at `name`, just after its "[".
  void StartSection(Cursor name);
  // A line of the section being read (or of the lines before the first), not a header, its
  // leading blanks skipped.
  Step TakeLine(Cursor in, Lines& lines);
  // Ends the section being read, if any, keeping what it tells.
  void EndSection();

  // Whether the links noted hold more than kMostLinkUnits.
  bool TooManyLinks() const { return links_.held() > kMostLinkUnits; }
  // The answer, once every section is ended.
  DefaultValueLookup Answer();

 private:
  // Notes what the section ending tells of links: whether its key is one and where it leads.
  void NoteLinks();
  // Whether the section ending is one whose key the links are kept for: one marked a link
  // here, the key, an ancestor of it (a later section may mark one), or a key already kept.
  bool MayTellOfLinks() const;
  // Whether `entry`, a link not yet known to, now leads toward the key: to it, an ancestor or a
  // descendant, or to a key at or above another link that leads toward it (a section named
  // through both lands there); if so, it is marked.
  bool MarkIfTowardKey(LinkKey& entry);
  // Marks, once the links just marked lead toward the key, every link that leads toward it
  // through them: through one, or to a key above one, or to a link so marked, to no end.
  void MarkLinksThroughMarked();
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

  // The architecture the file's first "#arch=" line named: Wine's loading ends at one that
  // names another, or none that it knows.
  std::string arch_;

  // The section being read.
  struct Section {
    Role role = Role::kNoKey;
    std::u16string path;  // folded, links resolved
    SectionLines lines;
  };
  Section section_;
};

// Whether a name of `path` is longer than Wine's server takes (kMaxKeyNameUnits).
bool HasOverlongName(std::u16string_view path) {
  std::size_t name = 0;
  for (const char16_t unit : path) {
    name = unit == u'\\' ? 0 : name + 1;
    if (name > kMaxKeyNameUnits) return true;
  }
  return false;
}

void KeyLookup::StartSection(Cursor name) {
  const HeaderName header = ReadHeaderName(name);
  if (header.status != HeaderName::Status::kName) {
    section_.role = header.status == HeaderName::Status::kTooLong ? Role::kUncertain : Role::kNoKey;
    return;
  }
  // Wine's loader takes a name whose first unit is zero (written "\0") for the machine key's.
  if (!header.name.empty() && header.name.front() == u'\0') {
    section_.role = Role::kRoot;
    return;
  }
  LinkKeys::Resolved resolved = links_.Resolve(Normalised(header.name, true));
  if (resolved.status != LinkKeys::Resolved::Status::kKey) {
    section_.role =
        resolved.status == LinkKeys::Resolved::Status::kElsewhere ? Role::kUncertain : Role::kNoKey;
    return;
  }
  if (HasOverlongName(resolved.path)) return;  // Wine creates no such key
  if (resolved.path.empty()) {
    section_.role = Role::kRoot;
    return;
  }
  section_.path = std::move(resolved.path);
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

Step KeyLookup::TakeLine(Cursor in, Lines& lines) {
  const Role role = section_.role;
  const std::string_view rest = in.rest();
  switch (in.peek()) {
    case '#':
      if (role == Role::kNoKey) {
        // An option of the file (load_global_option): "#arch=" and the architecture, exactly.
        if (!rest.starts_with("#arch=")) return Step::kOn;
        const std::string_view arch = rest.substr(6);
        if (arch != "win32" && arch != "win64") return Step::kEnd;
        if (arch_.empty()) arch_ = arch;
        return arch_ == arch ? Step::kOn : Step::kEnd;
      }
      // An option of the key (load_key_option): "#link" and anything after it marks a link.
      if (role == Role::kUncertain && IsActedOnMark(rest)) return Step::kRefuse;
      if (!rest.starts_with("#link")) return Step::kOn;
      if (role == Role::kRoot) return Step::kRefuse;
      if (role == Role::kKey || role == Role::kOther) section_.lines.link = true;
      return Step::kOn;
    case '@':
    case '"':
      // Wine loads such a section's values outside the machine's keys, or nowhere: only where
      // a hex value's lines take a line that is read otherwise where the value is not, which
      // of the two matters.
      if (role == Role::kUncertain) {
        bool took_marked = false;
        TakeValueLine(in, lines, section_.lines, false, false, &took_marked);
        return took_marked ? Step::kRefuse : Step::kOn;
      }
      if (role != Role::kNoKey) {
        TakeValueLine(in, lines, section_.lines, role == Role::kKey,
                      role == Role::kKey || role == Role::kOther);
      }
      return Step::kOn;
    default:
      // Comments, empty lines and lines Wine does not recognise: passed over.
      return Step::kOn;
  }
}

void KeyLookup::EndSection() {
  if (section_.role == Role::kKey) {
    if (section_.lines.default_value) default_value_ = std::move(section_.lines.default_value);
  }
  if (section_.role == Role::kKey || section_.role == Role::kOther) NoteLinks();
  section_ = {};
}

void KeyLookup::NoteLinks() {
  if (!MayTellOfLinks()) return;
  LinkKey& entry = links_.Add(section_.path);
  entry.link = entry.link || section_.lines.link;
  if (section_.lines.link_value) links_.SetTarget(entry, *section_.lines.link_value);
  // A link just marked leads others toward the key too: those that lead through it or to a key
  // above it, and those that lead to these.
  if (!entry.link || !MarkIfTowardKey(entry)) return;
  AddLinkTowardKey(section_.path);
  MarkLinksThroughMarked();
}

bool KeyLookup::MayTellOfLinks() const {
  const std::u16string& path = section_.path;
  const bool ancestor = path.size() < folded_key_.size() && Within(folded_key_, path);
  return section_.lines.link || section_.role == Role::kKey || ancestor || links_.Find(path);
}

// The fixed point of the marks. A link's mark (toward_key) depends on the others' only through
// LeadsTowardKey, which holds once its target lands at or above a marked link; which keys are
// links and where they lead does not change here, and a mark is never taken back (once the
// filter lets every header through, none is made). So a pass over the links that marks none is
// the fixed point: a second would see the same marks and make none either. Each pass but the
// last marks one link or more, each link once at most: at most one pass more than there are
// links not yet marked, each of them a lookup per link (the links bounded by kMostLinkUnits).
// The order the links are marked in is the map's, pass by pass; the filter lets the same
// headers through whatever it is.
void KeyLookup::MarkLinksThroughMarked() {
  for (bool marked = true; marked;) {
    marked = false;
    for (auto& [path, entry] : links_) {
      if (entry.link && MarkIfTowardKey(entry)) {
        AddLinkTowardKey(path);
        marked = true;
      }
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
    const LinkKeys::Resolved lands = links_.Resolve(entry.folded_target);
    entry.toward_key =
        lands.status == LinkKeys::Resolved::Status::kKey && LeadsTowardKey(lands.path);
  }
  return entry.toward_key;
}

bool KeyLookup::LeadsTowardKey(std::u16string_view lands) const {
  return lands.empty() || Within(lands, folded_key_) || Within(folded_key_, lands) ||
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

// The parser, one pass, as Wine's loader reads the file (load_keys): the header line, then each
// line by its first character after blanks: "[" a key header, "@" and a quote a value, "#" an
// option; a line that is none of these is passed over, as is a value or a header Wine cannot
// load. Every section of the sought key is merged in file order; links along the way are
// followed as they stand when each section is read, the way Wine loads the file; links along
// the sought key's own path are reported as they stand at the end, the way Wine looks it up.
DefaultValueLookup FindIn(Lines& lines, std::u16string_view key_path, HeaderShortcut shortcut) {
  const std::optional<std::string_view> file_header = lines.Next();
  if (!file_header || *file_header != "WINE REGISTRY Version 2") return Unreadable(lines);

  KeyLookup lookup(key_path);
  const auto may_matter = [&lookup](std::string_view text) { return lookup.MayMatter(text); };
  // At a header that ended the section before it: the shortcut decides which section is read
  // next. The lines before the first header are read one by one.
  bool at_header = false;
  while (true) {
    const std::optional<std::string_view> line =
        at_header && shortcut.enabled ? lines.NextWantedSection(may_matter, shortcut.held)
                                      : lines.Next();
    if (!line) break;
    Cursor in(*line);
    while (IsBlank(in.peek())) in.next();
    if (in.peek() == '[') {
      if (!at_header) {
        lookup.EndSection();
        if (lookup.TooManyLinks()) return TooLarge();
        lines.PutBack();
        at_header = true;
        continue;
      }
      at_header = false;
      in.next();
      lookup.StartSection(in);
      continue;
    }
    const Step step = lookup.TakeLine(in, lines);
    if (step == Step::kEnd) break;
    if (step == Step::kRefuse) return Unreadable(lines);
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
