#include "platform/terminal_text-posix.h"

#include <cstdio>

namespace quillbax {

void SayOnStandardError(const std::string& line) {
  std::fprintf(stderr, "quillbax_ptch: %s\n", line.c_str());
}
namespace {

void AppendEscaped(unsigned char byte, std::string& out) {
  char escaped[5];
  std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
  out += escaped;
}

}  // namespace

std::string Shown(std::string_view text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7f) {
      AppendEscaped(byte, shown);
    } else if (byte == 0xc2 && i + 1 < text.size() &&
               static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
      AppendEscaped(byte, shown);
      AppendEscaped(static_cast<unsigned char>(text[++i]), shown);
    } else {
      shown += text[i];
    }
  }
  return shown;
}

}  // namespace quillbax
