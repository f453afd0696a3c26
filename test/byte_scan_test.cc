// The sweep that finds two marks in a hive, in each of its forms.
#include "wine_prefix/byte_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace quillbax::wine {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

std::vector<std::size_t> Marks(std::string_view text, std::size_t from, Vectors vectors) {
  const MarkScan scan('[', 'k', vectors);
  std::vector<std::size_t> found;
  EXPECT_EQ(scan.Each(text, from,
                      [&found](std::size_t at) {
                        found.push_back(at);
                        return true;
                      }),
            kNone);
  return found;
}

TEST(MarkScan, FindsEitherMarkInOrder) {
  const struct {
    std::string_view text;
    std::size_t from;
    std::vector<std::size_t> found;
  } cases[] = {
      {"", 0, {}},         {"[", 0, {0}},
      {"ab[k", 0, {2, 3}}, {"abk[", 0, {2, 3}},
      {"ab[k", 3, {3}},    {"ab[k", 4, {}},
      {"ab[k", 9, {}},     {"nothing of either sort here", 0, {}},
  };
  for (const auto& c : cases) {
    for (const Vectors vectors : {Vectors::kBytes, Vectors::kWidest}) {
      EXPECT_EQ(Marks(c.text, c.from, vectors), c.found) << c.text << " from " << c.from;
    }
  }
}

TEST(MarkScan, StopsWhereTheCallerSays) {
  const std::string text = std::string(100, 'x') + "[" + std::string(50, 'x') + "k[";
  const MarkScan scan('[', 'k');
  int calls = 0;
  EXPECT_EQ(scan.Each(text, 0, [&calls](std::size_t) { return ++calls < 2; }), 151u);
  EXPECT_EQ(calls, 2);
}

// The places, by a plain loop over the text: what every form must give.
std::vector<std::size_t> Expected(std::string_view text, std::size_t from) {
  std::vector<std::size_t> found;
  for (std::size_t at = from; at < text.size(); ++at) {
    if (text[at] == '[' || text[at] == 'k') found.push_back(at);
  }
  return found;
}

// The forms mark 64 bytes at a time, in batches, and must neither miss a mark at any place in or
// across blocks and batches, from any start, at any alignment, nor report one past the text's
// end. Where this processor lacks a form, the widest it has runs in its place.
TEST(MarkScan, EveryFormFindsWhatAPlainLoopFinds) {
  std::mt19937 random(2026);
  // Room before and after, full of marks, so that a text starts at every alignment and a look
  // past either end would find one.
  std::string buffer(2400, '[');
  for (std::size_t length :
       {0, 1, 15, 16, 17, 63, 64, 65, 70, 127, 128, 129, 1023, 1024, 1025, 1100, 2200}) {
    for (const std::size_t shift : {0u, 1u, 7u, 31u, 63u}) {
      length = std::min<std::size_t>(length, buffer.size() - 100);
      for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = i % 3 == 0 ? '[' : 'k';
      const std::string_view text(buffer.data() + 64 + shift, length);
      for (std::size_t i = 64 + shift; i < 64 + shift + length; ++i) buffer[i] = 'x';
      for (int m = static_cast<int>(random() % 40); m > 0 && length > 0; --m) {
        buffer[64 + shift + random() % length] = m % 2 ? 'k' : '[';
      }
      if (length > 0) buffer[64 + shift + length - 1] = '[';  // the last byte
      for (const std::size_t from : {std::size_t{0}, std::size_t{1}, length / 2, length}) {
        const std::vector<std::size_t> expected = Expected(text, from);
        for (const Vectors vectors : {Vectors::kBytes, Vectors::kSse2, Vectors::kAvx2,
                                      Vectors::kAvx512, Vectors::kWidest}) {
          ASSERT_EQ(Marks(text, from, vectors), expected)
              << "length " << length << " shift " << shift << " from " << from << " form "
              << static_cast<int>(vectors);
        }
      }
    }
  }
}

}  // namespace
}  // namespace quillbax::wine
