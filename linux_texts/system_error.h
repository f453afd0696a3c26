#ifndef QUILLBAX_LINUX_TEXTS_SYSTEM_ERROR_H_
#define QUILLBAX_LINUX_TEXTS_SYSTEM_ERROR_H_

#include <string>

#include "linux_texts/locale_choice.h"

namespace quillbax {

// The system's error `error` (an errno) in this process's language, with what the player can
// do about it where there is something: the errors a player meets on a game file or a prefix
// (missing, not permitted, a read-only file system, in use, no space, a disk error, not a
// folder, a name too long, too many links) are worded here; any other keeps the C library's
// words.
std::string SystemErrorWords(int error);
// The same in `language`.
std::string SystemErrorWords(int error, Language language);

}  // namespace quillbax

#endif  // QUILLBAX_LINUX_TEXTS_SYSTEM_ERROR_H_
