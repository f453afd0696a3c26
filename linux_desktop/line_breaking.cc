#include "linux_desktop/line_breaking.h"

#include <algorithm>
#include <vector>

#include "text/utf8.h"

namespace quillbax {
namespace {

// The characters of `text`, a byte that is no UTF-8 counting as one.
std::size_t Characters(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); ++count) {
    const std::size_t at = pos;
    if (!DecodeUtf8(text, pos)) pos = at + 1;
  }
  return count;
}

// The bytes of the first `characters` characters of `text`.
std::size_t BytesOf(std::string_view text, std::size_t characters) {
  std::size_t pos = 0;
  for (; pos < text.size() && characters > 0; --characters) {
    const std::size_t at = pos;
    if (!DecodeUtf8(text, pos)) pos = at + 1;
  }
  return pos;
}

// A word of a line and the spaces before it; a path is one word, its spaces and all.
struct Word {
  std::string_view spaces;
  std::string_view text;
  bool path = false;
};

bool StartsPath(std::string_view word) {
  for (std::string_view quote : {"«", "\"", "'", "“"}) {
    if (word.starts_with(quote)) {
      word.remove_prefix(quote.size());
      break;
    }
  }
  return word.starts_with('/') || word.starts_with("~/");
}

bool EndsPath(std::string_view word) {
  return !word.empty() && (word.back() == ':' || word.back() == ',' || word.back() == ';');
}

// `line` (no line feed in it) in words; the spaces after the last are left in `trailing`.
std::vector<Word> Words(std::string_view line, std::string_view& trailing) {
  // Each word with the spaces before it, as they stand.
  std::vector<Word> plain;
  std::size_t pos = 0;
  while (true) {
    const std::size_t start = std::min(line.find_first_not_of(' ', pos), line.size());
    if (start == line.size()) {
      trailing = line.substr(pos);
      break;
    }
    const std::size_t end = std::min(line.find(' ', start), line.size());
    plain.push_back({line.substr(pos, start - pos), line.substr(start, end - start)});
    pos = end;
  }
  // A path takes in the words after it that go on with it.
  std::vector<Word> words;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    Word word = plain[i];
    if (StartsPath(word.text)) {
      word.path = true;
      const char* begin = word.text.data();
      std::size_t last = i;
      while (!EndsPath(plain[last].text) && last + 1 < plain.size() &&
             plain[last + 1].text.find('/') != std::string_view::npos) {
        ++last;
      }
      const char* end = plain[last].text.data() + plain[last].text.size();
      word.text = std::string_view(begin, static_cast<std::size_t>(end - begin));
      i = last;
    }
    words.push_back(word);
  }
  return words;
}

// The lines of one line of the text, as they are made.
class Filler {
 public:
  Filler(std::string& out, std::size_t width)
      : out_(out), width_(std::max<std::size_t>(width, 1)) {}

  void Add(const Word& word) {
    const std::size_t spaces = Characters(word.spaces), length = Characters(word.text);
    const bool fits = !own_line_ && used_ + (empty_ ? 0 : spaces) + length <= width_;
    if (fits) {
      if (!empty_) Append(word.spaces, spaces);
      Put(word.text);
      return;
    }
    if (!empty_) NewLine();
    if (!word.path) {
      Put(word.text);
      return;
    }
    // A path on lines of its own, broken after its slashes where it must be.
    for (std::string_view rest = word.text; !rest.empty();) {
      const std::size_t slash = rest.find('/');
      const std::size_t end = slash == std::string_view::npos ? rest.size() : slash + 1;
      const std::string_view piece = rest.substr(0, end);
      if (!empty_ && used_ + Characters(piece) > width_) NewLine();
      Put(piece);
      rest.remove_prefix(end);
    }
    own_line_ = true;
  }
  void End(std::string_view trailing) { out_ += trailing; }

 private:
  void NewLine() {
    out_ += '\n';
    used_ = 0;
    empty_ = true;
    own_line_ = false;
  }
  void Append(std::string_view text, std::size_t length) {
    out_ += text;
    used_ += length;
  }
  // `text` from where the line is, cut where each line ends.
  void Put(std::string_view text) {
    while (true) {
      const std::size_t length = Characters(text);
      if (used_ + length <= width_) break;
      if (!empty_) {
        NewLine();
        continue;
      }
      const std::size_t cut = BytesOf(text, width_ - used_);
      Append(text.substr(0, cut), width_ - used_);
      text.remove_prefix(cut);
      NewLine();
    }
    Append(text, Characters(text));
    empty_ = empty_ && text.empty();
  }

  std::string& out_;
  std::size_t width_;
  std::size_t used_ = 0;
  bool empty_ = true;
  bool own_line_ = false;  // the line holds a path that took a line of its own
};

}  // namespace

std::string BreakLines(std::string_view text, std::size_t width) {
  std::string out;
  while (true) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    std::string_view trailing;
    Filler filler(out, width);
    for (const Word& word : Words(text.substr(0, end), trailing)) filler.Add(word);
    filler.End(trailing);
    if (end == text.size()) return out;
    out += '\n';
    text.remove_prefix(end + 1);
  }
}

}  // namespace quillbax
