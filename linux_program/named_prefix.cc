#include "linux_program/named_prefix.h"

#include <filesystem>
#include <variant>

#include "linux_program/overloaded.h"
#include "linux_texts/system_error.h"
#include "linux_texts/terminal_text.h"
#include "linux_texts/texts.h"

namespace quillbax {
namespace {

// `path` with its "." and ".." taken as text and no separator at its end: what a reader takes it
// to name, which the kernel may not, where a link comes before a "..".
std::string AsRead(const std::string& path) {
  std::string text = std::filesystem::path(path).lexically_normal().string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return text;
}

}  // namespace

const std::string* NamedPrefix::prefix() const {
  const auto* found = std::get_if<wine::PrefixFolder>(&lookup);
  return found ? &found->folder : nullptr;
}

NamedPrefix TakeNamedPrefix(const std::string& named) {
  return {named, wine::FindPrefixFolder(named)};
}

// In both, the folder is named by what it resolves to; where a link made that another folder
// than the name reads as, by both.

std::string TakenPrefixNote(const NamedPrefix& taken) {
  const auto* found = std::get_if<wine::PrefixFolder>(&taken.lookup);
  if (!found || !found->inside) return {};
  return Shown(AsRead(taken.named) == found->resolved
                   ? Say(texts::kInsidePrefix, {found->resolved, found->folder})
                   : Say(texts::kLeadsInsidePrefix, {taken.named, found->resolved, found->folder}));
}

std::string NoPrefixThere(const NamedPrefix& taken) {
  return std::visit(
      Overloaded{
          [](const wine::PrefixFolder&) { return std::string(); },
          [&taken](const wine::NothingThere& nothing) {
            return Shown(taken.named) + ": " + SystemErrorWords(nothing.error);
          },
          [&taken](const wine::NotAPrefix& none) {
            return Shown(AsRead(taken.named) == none.resolved
                             ? Say(texts::kNotAPrefix, {none.resolved})
                             : Say(texts::kLeadsToNoPrefix, {taken.named, none.resolved}));
          },
      },
      taken.lookup);
}

}  // namespace quillbax
