// The shipped message bytes, read back through iconv rather than the program's own encoder.
#include "patch/messages.h"

#include <gtest/gtest.h>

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

TEST(MessageTextTest, SuccessEndsWithABareHostName) {
  const std::string_view text = MessageFor(Outcome::kPatched).text;
  const std::string_view last = text.substr(text.rfind('\n') + 1);
  EXPECT_EQ(last.find("://"), std::string_view::npos);
  EXPECT_EQ(last.find('/'), std::string_view::npos);
  EXPECT_NE(last.find('.'), std::string_view::npos);
}

}  // namespace
}  // namespace quillbax
