// Windows-1251 text decoded by iconv, to check the program's own decoding and encoding against.
#ifndef QUILLBAX_TEST_ICONV_CP1251_H_
#define QUILLBAX_TEST_ICONV_CP1251_H_

#include <iconv.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace quillbax {

inline std::string IconvCp1251ToUtf8(std::string_view bytes) {
  iconv_t cd = iconv_open("UTF-8", "WINDOWS-1251");
  if (cd == reinterpret_cast<iconv_t>(-1)) return "<iconv has no WINDOWS-1251>";
  std::string in(bytes), out(bytes.size() * 4, '\0');
  char* in_ptr = in.data();
  char* out_ptr = out.data();
  std::size_t in_left = in.size(), out_left = out.size();
  const std::size_t converted = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
  iconv_close(cd);
  if (converted == static_cast<std::size_t>(-1)) return "<not valid Windows-1251>";
  out.resize(out.size() - out_left);
  return out;
}

}  // namespace quillbax

#endif  // QUILLBAX_TEST_ICONV_CP1251_H_
