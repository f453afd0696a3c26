#ifndef QUILLBAX_LINUX_PROGRAM_NAMED_PREFIX_H_
#define QUILLBAX_LINUX_PROGRAM_NAMED_PREFIX_H_

#include <string>

#include "wine_prefix/prefix_folder.h"

namespace quillbax {

// The prefix that a folder named as the prefix (--prefix, WINEPREFIX, the folder chooser's
// answer; absolute) leads to, found as wine::FindPrefixFolder finds it: a run patches there and
// --list looks there.
struct NamedPrefix {
  std::string named;          // the folder as named
  wine::PrefixLookup lookup;  // what it leads to
  // The prefix it leads to; nullptr where it leads to none.
  const std::string* prefix() const;
};
NamedPrefix TakeNamedPrefix(const std::string& named);

// Which prefix was taken, in a line, where the folder named resolves to a folder or file inside
// it; else empty (a link to the prefix itself needs no word).
std::string TakenPrefixNote(const NamedPrefix& taken);

// Why the folder named leads to no prefix, in a line; empty where it leads to one.
std::string NoPrefixThere(const NamedPrefix& taken);

}  // namespace quillbax

#endif  // QUILLBAX_LINUX_PROGRAM_NAMED_PREFIX_H_
