// The lines of a Wine registry file, read in pieces, and the header shortcut that passes over
// sections unread. Internal to the hive reader (wine_registry).
#ifndef QUILLBAX_WINE_PREFIX_HIVE_LINES_H_
#define QUILLBAX_WINE_PREFIX_HIVE_LINES_H_

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <string_view>

#include "wine_prefix/wine_registry.h"

namespace quillbax::wine {

// The blanks of Wine's loader, which skips them with the C library's isspace in the C locale:
// space, tab, line feed, vertical tab, form feed and carriage return.
inline bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

inline bool OnlyBlanks(std::string_view text) {
  return std::all_of(text.begin(), text.end(), IsBlank);
}

// Whether `line`, its leading blanks skipped, is an option line that Wine's loader acts on
// wherever it stands: "#link..." (any line that starts so marks its key a link) or "#arch..."
// (outside a key, a line "#arch=" that names another architecture, or none, ends the loading).
inline bool IsActedOnMark(std::string_view line) {
  return line.starts_with("#link") || line.starts_with("#arch");
}

// The lines of a file read in pieces, one at a time; a final line without its line feed counts
// too. A line stays valid until the next is taken. What is held at once is bounded whatever
// the file holds: the line being read (at most kMaxLine bytes, else reading fails) and the
// piece after it, or the start of a section being skipped; and no more than `most` bytes
// are read in all.
//
// Inline, but for the refill: the lookup takes every line of a hive through here, and the
// header shortcut's search is most of its time.
class Lines {
 public:
  Lines(const ReadMore& read, std::size_t most) : read_(read), left_(most) {}

  std::optional<std::string_view> Next() {
    std::size_t searched = pos_;  // no line feed from pos_ up to here
    while (true) {
      // No further than a line can be: the line feed of a longer one is not looked for.
      const std::size_t end = Find('\n', searched, pos_ + kMaxLine + 1);
      if (end != kNone) return Take(end, end + 1);
      if (at_end_) {
        if (pos_ >= text_.size()) return std::nullopt;
        if (text_.size() - pos_ > kMaxLine) return Fail();
        return Take(text_.size(), text_.size());
      }
      searched = text_.size() - pos_;
      if (!Refill(pos_)) return std::nullopt;
    }
  }

  // The header shortcut: the next key header whose text after "[" passes `wanted`, skipping
  // the lines before it unread, except where what it skips might matter: then the header of the
  // section being skipped is given instead, for its lines to be read one by one. That is a
  // section holding a line that Wine's loader acts on wherever it stands (IsActedOnMark: a
  // "#link" may make its key a link toward the one sought, an "#arch" after a header Wine
  // cannot load may end the loading), one that runs on longer than `held` bytes (it is not held
  // to look for one), and one where a header follows a line that is not empty (a hex value may
  // go on there and take the header for its bytes). A header is a line whose first character
  // after blanks is "[", an option line one whose first is "#": memchr finds the next of each
  // kind, which spares taking a hive's many value lines one at a time. `wanted` sees the text up
  // to the end of what is buffered, which may run past the header's line or stop short of its
  // end.
  //
  // Two steps, in turn: ScanBuffered looks through what is buffered, RefillForSkip reads the
  // next piece behind what is still to be looked at. Each turn ends the search or reads more
  // of the file (a refill that reads nothing sets at_end_, and the turn after it ends it), so
  // it ends within the `most` bytes the file may give; what is held is the section being
  // passed over, at most `held` bytes and a piece, or one line.
  template <typename Wanted>
  std::optional<std::string_view> NextWantedSection(Wanted wanted, std::size_t held) {
    Skip skip{.section = kNone, .from = pos_};
    while (true) {
      // Where a NUL byte ends a line is told line by line (Next).
      if (nul_read_) return ReadFrom(skip.section == kNone ? pos_ : skip.section);
      const std::size_t read_from = ScanBuffered(skip, wanted);
      if (read_from != kNone) return ReadFrom(read_from);
      // The file ends in the section being passed over (or before a header): nothing left
      // in it matters.
      if (at_end_) {
        pos_ = text_.size();
        return std::nullopt;
      }
      if (skip.section != kNone && text_.size() - skip.section > held) {
        return ReadFrom(skip.section);
      }
      if (!RefillForSkip(skip)) return std::nullopt;
    }
  }

  // Makes the line last taken the next one again.
  void PutBack() { pos_ = line_start_; }

  // Whether reading failed, or a line was too long to be a registry's.
  bool failed() const { return failed_; }
  // Whether the file held more than the bytes it may (reading failed then too).
  bool too_large() const { return too_large_; }

 private:
  static constexpr std::size_t kNone = std::string_view::npos;
  static constexpr std::size_t kChunk = 1 << 16;
  static constexpr std::size_t kMaxLine = 16 << 20;
  // The least size of Wine's loader's line buffer once the first line is read: 4 bytes, half as
  // large again each time a line does not fit, as "WINE REGISTRY Version 2" does not up to 28.
  static constexpr std::size_t kShortestWineBuffer = 28;

  // Where `c` first stands in the text from `from` up to `limit` (at most its end); kNone where
  // it does not.
  std::size_t Find(char c, std::size_t from, std::size_t limit) const {
    limit = std::min(limit, text_.size());
    if (from >= limit) return kNone;
    const void* found = std::memchr(text_.data() + from, c, limit - from);
    return found ? static_cast<std::size_t>(static_cast<const char*>(found) - text_.data()) : kNone;
  }

  enum class Mark { kNo, kYes, kUnfinished };

  // Whether the line at `at`, whose first character after blanks is that "#", is one that
  // IsActedOnMark tells; kUnfinished while too little of it is read to tell.
  Mark ActedOnMarkAt(std::size_t at) const {
    const std::string_view rest = text_.substr(at);
    if (IsActedOnMark(rest)) return Mark::kYes;
    if (at_end_ || rest.size() >= 5) return Mark::kNo;
    return std::string_view("#link").starts_with(rest) ||
                   std::string_view("#arch").starts_with(rest)
               ? Mark::kUnfinished
               : Mark::kNo;
  }

  // Where the header shortcut stands in the text buffered, as offsets into it. The lines from
  // pos_ up to `section` (up to `from` while there is none) are passed over for good: sections
  // that no wanted header starts, each holding no line that IsActedOnMark tells and ending at a
  // header after an empty line.
  struct Skip {
    // Where the line of the header last turned away starts: the section it starts, from there
    // up to `from`, is the one being passed over, and holds no header but its own and no line
    // that IsActedOnMark tells. kNone until a header is turned away.
    std::size_t section;
    // Where the lines not looked at yet start: `section` (if any) <= `from` <= text_.size().
    std::size_t from;
  };

  // Looks through the text buffered from skip.from on for where the lines are to be read one by
  // one: the line of the first header `wanted` takes, or the header of the section being passed
  // over where that section may matter (it holds a "#link" or "#arch" line, or a header follows
  // a line that is not empty). kNone where the text buffered ends first; skip.from is then where
  // the search goes on once more is read (the start of a "#" line too short to tell, else the
  // end of the text), and skip.section the section still being passed over.
  template <typename Wanted>
  std::size_t ScanBuffered(Skip& skip, Wanted& wanted) const {
    // The next header, and the next "#" line before it: one matters only in a section being
    // passed over, and only up to that section's end.
    std::size_t bracket = LineStartingWith('[', skip.from, kNone);
    std::size_t hash = skip.section == kNone ? kNone : LineStartingWith('#', skip.from, bracket);
    skip.from = text_.size();
    while (true) {
      // Every line from skip.section up to `hash` (else `bracket`) is known not to matter.
      if (hash != kNone) {
        switch (ActedOnMarkAt(hash)) {
          case Mark::kYes:
            return skip.section;
          case Mark::kUnfinished:
            skip.from = hash;
            return kNone;
          case Mark::kNo:
            hash = LineStartingWith('#', hash + 1, bracket);
            continue;
        }
      }
      if (bracket == kNone) return kNone;
      // A header ends the section being passed over.
      const std::size_t line = BlanksBefore(bracket);
      if (skip.section != kNone && !FollowsEmptyLine(line)) return skip.section;
      if (wanted(text_.substr(bracket + 1))) return line;
      skip.section = line;
      const std::size_t after = bracket + 1;
      bracket = LineStartingWith('[', after, kNone);
      hash = LineStartingWith('#', after, bracket);
    }
  }

  // Whether the line at `at` follows an empty line, as Wine writes every header: so no hex
  // value goes on into it. `at` starts a line after the one at skip.section, so at >= 2.
  bool FollowsEmptyLine(std::size_t at) const {
    return text_[at - 1] == '\n' && text_[at - 2] == '\n';
  }

  // Refills the buffer for the header shortcut, keeping what it has still to look at: the
  // section being passed over, from its header's line (where reading goes on should the
  // section come to matter), else the line skip.from stands in, unfinished. What comes before
  // is dropped, passed over; `skip` moves with the text (a section kept starts it, at 0).
  bool RefillForSkip(Skip& skip) {
    std::size_t keep;
    if (skip.section != kNone) {
      keep = skip.section;
      skip.section = 0;
    } else {
      keep = LineStart(skip.from);
    }
    skip.from -= keep;
    return Refill(keep);
  }

  // Reads on line by line from `at`, the start of a line.
  std::optional<std::string_view> ReadFrom(std::size_t at) {
    pos_ = at;
    return Next();
  }

  // Where the first `c` from `from` on, before `limit` (kNone: the end of the text), that
  // stands first on its line but for blanks, stands; kNone where there is none.
  std::size_t LineStartingWith(char c, std::size_t from, std::size_t limit) const {
    for (std::size_t at = Find(c, from, limit); at != kNone; at = Find(c, at + 1, limit)) {
      if (at == 0 || text_[at - 1] == '\n') return at;  // as Wine writes every line
      const std::size_t line = BlanksBefore(at);
      if (line == 0 || text_[line - 1] == '\n') return at;
    }
    return kNone;
  }

  // Where the blanks (line feeds aside) just before `at` start: for a character that stands
  // first on its line but for blanks, where its line starts (the text starts a line).
  std::size_t BlanksBefore(std::size_t at) const {
    while (at > 0 && text_[at - 1] != '\n' && IsBlank(text_[at - 1])) --at;
    return at;
  }

  // Where the line that holds `at` (or ends the text there) starts, from pos_ on.
  std::size_t LineStart(std::size_t at) const {
    const std::size_t feed = at > pos_ ? text_.rfind('\n', at - 1) : kNone;
    return feed == kNone || feed < pos_ ? pos_ : feed + 1;
  }

  // A line as Wine's loader reads it (read_next_line, with fgets): a carriage return before the
  // line feed is dropped, one and no more (one at the end of a last line without a line feed
  // stays). A NUL byte ends the line there: Wine's line buffer holds at least 27 bytes once the
  // file's first line is read, so that the rest of a line that long is dropped; of a longer one,
  // it is read as further lines, as many and as long as that buffer's size makes them, which
  // depends on every line before: a longer line with a NUL byte fails the reading.
  std::optional<std::string_view> Take(std::size_t end, std::size_t next) {
    line_start_ = pos_;
    std::string_view line = text_.substr(pos_, end - pos_);
    pos_ = next;
    if (nul_read_) {
      const std::size_t nul = line.find('\0');
      if (nul != std::string_view::npos) {
        if (next - line_start_ > kShortestWineBuffer - 1) return Fail();
        return line.substr(0, nul);
      }
    }
    if (next > end && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
  }

  std::nullopt_t Fail() {
    failed_ = true;
    return std::nullopt;
  }

  // Keeps the text from `keep` on at the front of the buffer, where pos_ then is, and appends
  // the next piece to it. False, with failed() set, on a read error, on an unfinished line longer
  // than a registry's, or once more bytes are read than it may.
  bool Refill(std::size_t keep);

  const ReadMore& read_;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t left_;  // bytes it may still read
  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t line_start_ = 0;
  bool nul_read_ = false;  // a NUL byte stood in what was read
  bool at_end_ = false;
  bool failed_ = false;
  bool too_large_ = false;
};

}  // namespace quillbax::wine

#endif  // QUILLBAX_WINE_PREFIX_HIVE_LINES_H_
