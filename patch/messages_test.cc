// The shipped message bytes, read back through iconv rather than the program's own encoder.
#include "patch/messages.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "publisher_host.h"

#include "test/case_name.h"
#include "test/iconv_cp1251.h"

namespace quillbax {
namespace {

using quillbax::PrintTo;

struct MessageCase {
  const char* name;
  Outcome outcome;
  std::string utf8;
};

const std::string kGameLine = "Игра: The Quillbax Show (Квилл Шоу)\n";
const std::string kNotInstalled = kGameLine + "Не установлена на вашем компьютере";

const MessageCase kMessages[] = {
    {"NotRegistered", Outcome::kNotRegistered, kNotInstalled},
    {"NoGamePath", Outcome::kNoGamePath, kNotInstalled},
    {"NotOpenable", Outcome::kNotOpenable, kNotInstalled},
    {"Unsupported", Outcome::kUnsupportedTarget, kGameLine + "Эта версия игры не поддерживается"},
    {"ReadFailed", Outcome::kReadFailed,
     kGameLine + "Не удалось прочитать файл игры\nПопробуйте запустить программу ещё раз"},
    {"WriteFailed", Outcome::kWriteFailed,
     kGameLine +
         "Не удалось записать изменения в файл игры\nПопробуйте запустить программу ещё раз"},
    {"Patched", Outcome::kPatched,
     kGameLine +
         "*** Подключена Музыка в Игре ***\nПриятной Вам Игры!\n\nОбновления для игр ищите на\n" +
         reinterpret_cast<const char*>(kPublisherHost)},
};

class MessageTextTest : public testing::TestWithParam<MessageCase> {};

TEST_P(MessageTextTest, DecodesFromWindows1251ToTheRussianText) {
  const std::string_view bytes = MessageFor(GetParam().outcome).text;
  EXPECT_EQ(IconvCp1251ToUtf8(bytes), GetParam().utf8);
  EXPECT_EQ(bytes.find('\r'), std::string_view::npos) << "lines are split by LF alone";
  EXPECT_NE(bytes.back(), '\n') << "no line break at the end";
}

INSTANTIATE_TEST_SUITE_P(Outcomes, MessageTextTest, testing::ValuesIn(kMessages), CaseName());

// GOST 7.79-2000 system B, letter by letter on Windows-1251 text: the one transliteration the
// Latin forms are written in. Ц is "c" before е, и, ы, й and "cz" elsewhere.
std::string Gost779B(std::string_view cp1251) {
  static const char* const kLower[32] = {
      "a", "b", "v", "g", "d", "e", "zh", "z",  "i",  "j",   "k",  "l",  "m", "n",  "o",  "p",
      "r", "s", "t", "u", "f", "x", "c",  "ch", "sh", "shh", "``", "y`", "`", "e`", "yu", "ya"};
  std::string latin;
  for (std::size_t i = 0; i < cp1251.size(); ++i) {
    const auto byte = static_cast<unsigned char>(cp1251[i]);
    if (byte < 0x80) {
      latin += static_cast<char>(byte);
      continue;
    }
    const bool upper = byte == 0xA8 || (byte >= 0xC0 && byte < 0xE0);
    std::string letter = byte == 0xA8 || byte == 0xB8 ? "yo" : kLower[(byte - 0xC0) % 32];
    if ((byte - 0xC0) % 32 == 0x16) {  // ц
      const auto next = i + 1 < cp1251.size() ? static_cast<unsigned char>(cp1251[i + 1]) : 0;
      const int after = next >= 0xC0 ? (next - 0xC0) % 32 : -1;
      if (after != 0x05 && after != 0x08 && after != 0x1B && after != 0x09) letter = "cz";
    }
    if (upper) letter[0] = static_cast<char>(letter[0] - 'a' + 'A');
    latin += letter;
  }
  return latin;
}

TEST_P(MessageTextTest, HasItsLatinFormByGost779SystemB) {
  const std::string_view bytes = MessageFor(GetParam().outcome).text;
  const std::optional<std::string_view> latin = LatinForm(bytes);
  ASSERT_TRUE(latin);
  EXPECT_EQ(*latin, Gost779B(bytes));
  for (const char c : *latin) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << "ASCII only";
}

TEST(MessageTextTest, OnlyTheMessagesHaveALatinForm) {
  EXPECT_FALSE(LatinForm("Error"));
  EXPECT_FALSE(LatinForm(MessageFor(Outcome::kPatched).text.substr(1)));
}

TEST(MessageTextTest, SuccessEndsWithABareHostName) {
  const std::string_view text = MessageFor(Outcome::kPatched).text;
  const std::string_view last = text.substr(text.rfind('\n') + 1);
  EXPECT_EQ(last.find("://"), std::string_view::npos);
  EXPECT_EQ(last.find('/'), std::string_view::npos);
  EXPECT_NE(last.find('.'), std::string_view::npos);
}

}  // namespace
}  // namespace quillbax
