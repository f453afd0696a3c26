#ifndef QUILLBAX_WINE_PREFIX_BYTE_SCAN_H_
#define QUILLBAX_WINE_PREFIX_BYTE_SCAN_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quillbax::wine {

// Which vector instructions a MarkScan uses to look at 64 bytes at once.
enum class Vectors {
  kWidest,  // the widest this processor has
  kBytes,   // none: a byte at a time, the rule the others keep
  kSse2,    // 16 bytes at a time (every x86-64 processor)
  kAvx2,    // 32 bytes at a time
  kAvx512,  // 64 bytes at a time (AVX-512BW)
};

// Whether this processor has `vectors`.
bool Supported(Vectors vectors);

// The places in a text where either of two bytes stands, in order. A hive is megabytes and the
// parser looks for two marks in all of it, thousands of times each: one sweep finds both, 64
// bytes at a time, and hands them out one at a time without a call.
class MarkScan {
 public:
  // With `vectors` that this processor lacks, the widest it has.
  MarkScan(char a, char b, Vectors vectors = Vectors::kWidest);

  // Calls `f(at)` for each place in `text` from `from` on, in order, until `f` returns false;
  // returns that place, or npos when `f` took them all. Inline, so that the places cost no
  // call each.
  template <typename F>
  std::size_t Each(std::string_view text, std::size_t from, F f) const {
    std::array<std::uint64_t, kBlocks> masks;
    for (std::size_t base = from; base < text.size();) {
      const std::size_t count = Mark(text, base, masks);
      for (std::size_t k = 0; k < count; ++k) {
        for (std::uint64_t bits = masks[k]; bits != 0; bits &= bits - 1) {
          const std::size_t at = base + 64 * k + static_cast<std::size_t>(__builtin_ctzll(bits));
          if (!f(at)) return at;
        }
      }
      base += 64 * count;
    }
    return std::string_view::npos;
  }

  // One bit per byte of 64-byte blocks, set where either byte stands.
  using MarkBlocks = void (*)(const char* blocks, std::size_t count, char a, char b,
                              std::uint64_t* masks);

 private:
  static constexpr std::size_t kBlocks = 16;  // marked in one go

  // Marks up to kBlocks blocks of `text` from `base` (the last one may run past its end, and
  // has no marks there); how many.
  std::size_t Mark(std::string_view text, std::size_t base,
                   std::array<std::uint64_t, kBlocks>& masks) const;

  char a_, b_;
  MarkBlocks mark_;
};

}  // namespace quillbax::wine

#endif  // QUILLBAX_WINE_PREFIX_BYTE_SCAN_H_
