#include "wine_prefix/byte_scan.h"

#include <immintrin.h>
// A C header: its _Bool is C++'s bool.
#define _Bool bool
#include <sys/platform/x86.h>
#undef _Bool

#include <algorithm>

namespace quillbax::wine {
namespace {

std::uint64_t BlockBytewise(const char* p, std::size_t n, char a, char b) {
  std::uint64_t bits = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (p[i] == a || p[i] == b) bits |= std::uint64_t{1} << i;
  }
  return bits;
}

void Bytewise(const char* p, std::size_t count, char a, char b, std::uint64_t* masks) {
  for (std::size_t k = 0; k < count; ++k) masks[k] = BlockBytewise(p + 64 * k, 64, a, b);
}

void Sse2(const char* p, std::size_t count, char a, char b, std::uint64_t* masks) {
  const __m128i va = _mm_set1_epi8(a);
  const __m128i vb = _mm_set1_epi8(b);
  const auto bits = [&](const char* at) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i m = _mm_or_si128(_mm_cmpeq_epi8(x, va), _mm_cmpeq_epi8(x, vb));
    return static_cast<std::uint64_t>(static_cast<std::uint16_t>(_mm_movemask_epi8(m)));
  };
  for (std::size_t k = 0; k < count; ++k, p += 64) {
    masks[k] = bits(p) | bits(p + 16) << 16 | bits(p + 32) << 32 | bits(p + 48) << 48;
  }
}

__attribute__((target("avx2"))) void Avx2(const char* p, std::size_t count, char a, char b,
                                          std::uint64_t* masks) {
  const __m256i va = _mm256_set1_epi8(a);
  const __m256i vb = _mm256_set1_epi8(b);
  for (std::size_t k = 0; k < count; ++k, p += 64) {
    const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32));
    const __m256i mx = _mm256_or_si256(_mm256_cmpeq_epi8(x, va), _mm256_cmpeq_epi8(x, vb));
    const __m256i my = _mm256_or_si256(_mm256_cmpeq_epi8(y, va), _mm256_cmpeq_epi8(y, vb));
    masks[k] = static_cast<std::uint32_t>(_mm256_movemask_epi8(mx)) |
               static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm256_movemask_epi8(my)))
                   << 32;
  }
}

__attribute__((target("avx512bw"))) void Avx512(const char* p, std::size_t count, char a, char b,
                                                std::uint64_t* masks) {
  const __m512i va = _mm512_set1_epi8(a);
  const __m512i vb = _mm512_set1_epi8(b);
  for (std::size_t k = 0; k < count; ++k, p += 64) {
    const __m512i x = _mm512_loadu_si512(p);
    masks[k] = _mm512_cmpeq_epi8_mask(x, va) | _mm512_cmpeq_epi8_mask(x, vb);
  }
}

}  // namespace

// From what the C library found as the program started: asking the processor again (CPUID)
// costs a trip to the hypervisor on a virtual machine, longer than a whole hive's scan.
bool Supported(Vectors vectors) {
  switch (vectors) {
    case Vectors::kAvx2:
      return CPU_FEATURE_ACTIVE(AVX2);
    case Vectors::kAvx512:
      return CPU_FEATURE_ACTIVE(AVX512BW);
    case Vectors::kWidest:
    case Vectors::kBytes:
    case Vectors::kSse2:
      return true;
  }
  return false;
}

MarkScan::MarkScan(char a, char b, Vectors vectors) : a_(a), b_(b) {
  if (vectors == Vectors::kWidest || !Supported(vectors)) {
    vectors = Supported(Vectors::kAvx512) ? Vectors::kAvx512
              : Supported(Vectors::kAvx2) ? Vectors::kAvx2
                                          : Vectors::kSse2;
  }
  switch (vectors) {
    case Vectors::kBytes:
      mark_ = Bytewise;
      break;
    case Vectors::kAvx2:
      mark_ = Avx2;
      break;
    case Vectors::kAvx512:
      mark_ = Avx512;
      break;
    default:
      mark_ = Sse2;
      break;
  }
}

std::size_t MarkScan::Mark(std::string_view text, std::size_t base,
                           std::array<std::uint64_t, kBlocks>& masks) const {
  const std::size_t left = text.size() - base;
  if (left < 64) {
    // The last bytes, fewer than a block: never a byte past the text's end.
    masks[0] = BlockBytewise(text.data() + base, left, a_, b_);
    return 1;
  }
  const std::size_t count = std::min(kBlocks, left / 64);
  mark_(text.data() + base, count, a_, b_, masks.data());
  return count;
}

}  // namespace quillbax::wine
