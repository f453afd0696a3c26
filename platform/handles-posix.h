#ifndef QUILLBAX_PLATFORM_HANDLES_POSIX_H_
#define QUILLBAX_PLATFORM_HANDLES_POSIX_H_

#include <unistd.h>

#include "platform/unique_handle.h"

namespace quillbax {

struct FdTraits {
  using Handle = int;
  static Handle Invalid() { return -1; }
  static bool Close(Handle fd) { return ::close(fd) == 0; }
};
using UniqueFd = UniqueHandle<FdTraits>;

}  // namespace quillbax

#endif  // QUILLBAX_PLATFORM_HANDLES_POSIX_H_
