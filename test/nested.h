#ifndef QUILLBAX_TEST_NESTED_H_
#define QUILLBAX_TEST_NESTED_H_

#include <string>
#include <string_view>

namespace quillbax {

// `depth` levels of `open`, `inner` within them, then as many of `close`: a document nested
// as deep as a reader's bound, or deeper.
inline std::string Nested(int depth, std::string_view open, std::string_view close,
                          std::string_view inner = "") {
  std::string text;
  for (int i = 0; i < depth; ++i) text += open;
  text += inner;
  for (int i = 0; i < depth; ++i) text += close;
  return text;
}

}  // namespace quillbax

#endif  // QUILLBAX_TEST_NESTED_H_
