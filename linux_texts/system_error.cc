/*
 * Looks an errno up in a small table of two-language texts first, and falls back on strerror where
 * the table has none.
 */
#include "linux_texts/system_error.h"

#include <cerrno>
#include <cstring>

#include "linux_texts/texts.h"

namespace quillbax {
namespace {

const Text* WordedError(int error) {
  switch (error) {
    case ENOENT:
      return &texts::kErrorNoEntry;
    case EACCES:
      return &texts::kErrorAccess;
    case EPERM:
      return &texts::kErrorNotPermitted;
    case EROFS:
      return &texts::kErrorReadOnly;
    // Both codes share one text, so ETXTBSY too begins with "Device or resource busy", which is
    // not its own strerror wording.
    case EBUSY:
    case ETXTBSY:
      return &texts::kErrorBusy;
    case ENOSPC:
    case EDQUOT:
      return &texts::kErrorNoSpace;
    case EIO:
      return &texts::kErrorIo;
    case ENOTDIR:
      return &texts::kErrorNotFolder;
    case ENAMETOOLONG:
      return &texts::kErrorNameTooLong;
    case ELOOP:
      return &texts::kErrorTooManyLinks;
    // Null sends SystemErrorWords to strerror, whose words do not follow `language`.
    default:
      return nullptr;
  }
}

}  // namespace

std::string SystemErrorWords(int error, Language language) {
  if (const Text* text = WordedError(error)) return Say(language, *text);
  return std::strerror(error);
}

std::string SystemErrorWords(int error) { return SystemErrorWords(error, ProcessLanguage()); }

}  // namespace quillbax
