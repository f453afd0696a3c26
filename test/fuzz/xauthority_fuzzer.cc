// Any bytes as the session's Xauthority file: looking up the cookie for display 0 of this host
// must never crash or read outside the file; a cookie found is one of the file's own entries
// (its name and data as they stand there), and what follows the entry found changes nothing.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dialog_tool-posix.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  const std::optional<quillbax::XCookie> cookie = quillbax::XauthorityCookie(file, "fuzzhost", "0");
  if (!cookie) return 0;
  if (cookie->name != "MIT-MAGIC-COOKIE-1" || cookie->data.size() > 0xffff ||
      file.find(cookie->data) == std::string_view::npos) {
    __builtin_trap();
  }
  const std::optional<quillbax::XCookie> longer =
      quillbax::XauthorityCookie(std::string(file) + "\xff\xff\x01", "fuzzhost", "0");
  if (!longer || longer->data != cookie->data) __builtin_trap();
  return 0;
}
