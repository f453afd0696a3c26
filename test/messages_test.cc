// The shipped message bytes, read back through iconv rather than the program's own encoder.
#include "patch/messages.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "publisher_host.h"
#include "text/utf8.h"

#include "test/case_name.h"

namespace quillbax {
namespace {

using quillbax::PrintTo;

std::string IconvCp1251ToUtf8(std::string_view bytes) {
  iconv_t cd = iconv_open("UTF-8", "WINDOWS-1251");
  if (cd == reinterpret_cast<iconv_t>(-1)) return "<iconv has no WINDOWS-1251>";
  // One code page byte becomes at most three bytes of UTF-8, so four per input byte is always room
  // enough and iconv cannot stop for lack of space.
  std::string in(bytes), out(bytes.size() * 4, '\0');
  char* in_ptr = in.data();
  char* out_ptr = out.data();
  std::size_t in_left = in.size(), out_left = out.size();
  const std::size_t converted = iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
  iconv_close(cd);
  // Failures come back as marker texts in angle brackets, so a comparison fails and prints the
  // cause instead of a bare mismatch.
  if (converted == static_cast<std::size_t>(-1)) return "<not valid Windows-1251>";
  // iconv counts out_left down as it writes, so the size less out_left is the length produced. For
  // one Cyrillic letter the buffer holds 4, 2 remain, and 2 are kept.
  out.resize(out.size() - out_left);
  return out;
}

// Every byte of the code page, against iconv's table.
TEST(Cp1251ToUtf8Test, AgreesWithIconvOnEveryByte) {
  // The loop starts at 1, so the zero byte is not compared.
  for (int b = 1; b < 256; ++b) {
    if (b == 0x98) continue;  // unassigned: iconv refuses it
    const std::string byte(1, static_cast<char>(b));
    EXPECT_EQ(Cp1251ToUtf8(byte), IconvCp1251ToUtf8(byte)) << "byte " << b;
  }
  // The program's own decoder does not refuse the unassigned byte: it gives U+FFFD, the
  // replacement character.
  EXPECT_EQ(Cp1251ToUtf8("\x98"), "\xEF\xBF\xBD");
}

struct MessageCase {
  const char* name;
  Outcome outcome;
  std::string utf8;
};

// This must stay above the texts built from it: namespace-scope strings in one source file are
// constructed in order of definition.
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
  // Without any line break rfind gives npos, and npos + 1 wraps to 0, so the whole text would be
  // taken as the last line.
  const std::string_view last = text.substr(text.rfind('\n') + 1);
  EXPECT_EQ(last.find("://"), std::string_view::npos);
  EXPECT_EQ(last.find('/'), std::string_view::npos);
  EXPECT_NE(last.find('.'), std::string_view::npos);
}

}  // namespace
}  // namespace quillbax
