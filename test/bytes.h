/*
 * Builds the raw bytes that tests compare or feed in, from a UTF-16 literal or a plain list of
 * numbers.
 */
#ifndef QUILLBAX_TEST_BYTES_H_
#define QUILLBAX_TEST_BYTES_H_

#include <cstddef>
#include <string_view>
#include <vector>

namespace quillbax {

// `text` as registry data: UTF-16LE, with `terminators` zero characters appended.
inline std::vector<std::byte> Utf16Le(std::u16string_view text, int terminators = 1) {
  std::vector<std::byte> out;
  for (const char16_t c : text) {
    // Low byte first whatever the host's byte order: u"A" gives 41 00.
    out.push_back(static_cast<std::byte>(c & 0xFF));
    out.push_back(static_cast<std::byte>(c >> 8));
  }
  for (int i = 0; i < terminators; ++i) out.insert(out.end(), 2, std::byte{0});
  return out;
}

// Each value keeps only its low eight bits, so 0x1FF becomes FF.
inline std::vector<std::byte> Bytes(std::initializer_list<unsigned> values) {
  std::vector<std::byte> out;
  for (const unsigned v : values) out.push_back(static_cast<std::byte>(v));
  return out;
}

}  // namespace quillbax

#endif  // QUILLBAX_TEST_BYTES_H_
