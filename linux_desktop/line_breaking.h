#ifndef QUILLBAX_LINUX_DESKTOP_LINE_BREAKING_H_
#define QUILLBAX_LINUX_DESKTOP_LINE_BREAKING_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace quillbax {

// The most characters on a line of a reason in a desktop dialog's box: the box is as wide as
// its longest line (the tools are told to keep lines as written), and 60 characters of any of
// their fonts fit the narrowest screens players have (1024 pixels; the Steam Deck's 1280).
inline constexpr std::size_t kBoxLineWidth = 60;

// `text` (UTF-8) broken into lines of at most `width` characters (code points, not bytes; a
// byte that is no UTF-8 counts as one), for a box that keeps lines as written. Each of its
// lines is filled word by word, breaking at spaces (which the break takes away), and keeps its
// own line breaks. A path (a word that starts with "/" or "~/", perhaps after a quote, with the
// spaces inside it: it goes on through each next word that holds a "/", unless it ended with
// ':', ',' or ';') stays on the line where it fits there; else it takes lines of its own, the
// text after it starting on the next, broken after its slashes where it is longer than a line.
// A word or a piece of a path still longer than a line is cut where the line ends. Nothing but
// the spaces at a break is taken away, and nothing but line breaks is added.
std::string BreakLines(std::string_view text, std::size_t width = kBoxLineWidth);

}  // namespace quillbax

#endif  // QUILLBAX_LINUX_DESKTOP_LINE_BREAKING_H_
