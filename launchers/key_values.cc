#include "launchers/key_values.h"

#include <cstddef>

#include "text/ascii.h"

namespace quillbax::launchers {
namespace {

bool SameKey(std::string_view a, std::string_view b) { return EqualIgnoringAsciiCase(a, b); }

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// Splits a KeyValues text into its tokens: texts (quoted or bare), "{" and "}".
class Tokens {
 public:
  enum class Kind { kText, kOpen, kClose, kEnd, kBad };
  explicit Tokens(std::string_view text) : text_(text) {}

  // The next token; its text is in `text()`.
  Kind Next() {
    SkipSpaceAndComments();
    if (pos_ == text_.size()) return Kind::kEnd;
    const char c = text_[pos_];
    if (c == '{' || c == '}') {
      ++pos_;
      return c == '{' ? Kind::kOpen : Kind::kClose;
    }
    if (c == '"') return Quoted();
    const std::size_t start = pos_;
    // The first character is none of these stops, so a bare word is never empty and the position
    // moves on. Neither "//" nor "[" ends a word: a//b is one token.
    while (pos_ < text_.size() && !IsSpace(text_[pos_]) && text_[pos_] != '"' &&
           text_[pos_] != '{' && text_[pos_] != '}') {
      ++pos_;
    }
    text_of_token_.assign(text_.substr(start, pos_ - start));
    return Kind::kText;
  }
  // Not const, so that the parser can move the text out; it must do so before the next text token
  // overwrites it.
  std::string& text() { return text_of_token_; }

  // A condition ("[$WIN32]") after the token just read, passed over.
  void SkipCondition() {
    const std::size_t before = pos_;
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '[') {
      const std::size_t end = text_.find(']', pos_);
      // The "]" must be on the same line; otherwise a stray "[" would swallow the entries up to
      // some later bracket.
      if (end != std::string_view::npos &&
          text_.substr(pos_, end - pos_).find('\n') == std::string_view::npos) {
        pos_ = end + 1;
        return;
      }
    }
    // No condition here: the position goes back, and a lone "[" is later read as a bare word.
    pos_ = before;
  }

 private:
  void SkipSpaceAndComments() {
    while (pos_ < text_.size()) {
      if (IsSpace(text_[pos_])) {
        ++pos_;
      } else if (text_.substr(pos_, 2) == "//") {
        const std::size_t end = text_.find('\n', pos_);
        pos_ = end == std::string_view::npos ? text_.size() : end + 1;
      } else {
        return;
      }
    }
  }

  Kind Quoted() {
    text_of_token_.clear();
    for (++pos_; pos_ < text_.size(); ++pos_) {
      char c = text_[pos_];
      if (c == '"') {
        ++pos_;
        return Kind::kText;
      }
      if (c == '\\' && pos_ + 1 < text_.size()) {
        switch (text_[pos_ + 1]) {
          case '\\':
            c = '\\';
            break;
          case '"':
            c = '"';
            break;
          case 'n':
            c = '\n';
            break;
          case 't':
            c = '\t';
            break;
          default:
            text_of_token_ += c;
            // Goes on with the outer loop, having used up the backslash alone: in "C:\Games" the G
            // is read next as an ordinary character.
            continue;  // not an escape: the backslash stands
        }
        // Steps over the escaped character too, so that \" does not end the text.
        ++pos_;
      }
      text_of_token_ += c;
    }
    return Kind::kBad;  // the quote is never closed
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::string text_of_token_;
};

}  // namespace

const KeyValue* KeyValue::Find(std::string_view name) const {
  for (const KeyValue& child : children) {
    // With duplicate keys the first in file order wins.
    if (SameKey(child.key, name)) return &child;
  }
  return nullptr;
}

std::optional<std::vector<KeyValue>> ParseKeyValues(std::string_view text) {
  Tokens tokens(text);
  // The blocks being filled, outermost (the top level) first; no recursion, whatever the input.
  std::vector<KeyValue> open(1);
  // A nameless root that stands for the top level; it stays on the stack to the end, so a size of
  // 1 means no brace is open.
  open.front().block = true;
  while (true) {
    Tokens::Kind kind = tokens.Next();
    if (kind == Tokens::Kind::kEnd) {
      if (open.size() != 1) return std::nullopt;
      return std::move(open.front().children);
    }
    if (kind == Tokens::Kind::kClose) {
      if (open.size() == 1) return std::nullopt;
      KeyValue done = std::move(open.back());
      open.pop_back();
      open.back().children.push_back(std::move(done));
      continue;
    }
    if (kind != Tokens::Kind::kText) return std::nullopt;
    KeyValue entry;
    entry.key = std::move(tokens.text());
    kind = tokens.Next();
    if (kind == Tokens::Kind::kText) {
      entry.value = std::move(tokens.text());
      tokens.SkipCondition();
      open.back().children.push_back(std::move(entry));
    } else if (kind == Tokens::Kind::kOpen) {
      // The size counts the root: the 32nd nested block finds 32 and is let in, the 33rd finds 33
      // and is refused.
      if (open.size() > kMaxKeyValuesDepth) return std::nullopt;
      entry.block = true;
      open.push_back(std::move(entry));
    } else {
      return std::nullopt;
    }
  }
}

}  // namespace quillbax::launchers
