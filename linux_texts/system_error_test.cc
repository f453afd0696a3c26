// The system's errors in the player's language, with the next step.
#include "linux_texts/system_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace quillbax {
namespace {

// The system's errors a player meets: English in the C library's words, Russian in Russian
// with no English system words left; a next step where there is one; any other error as the C
// library says it.
TEST(SystemErrorWords, EachErrorAPlayerMeetsInBothLanguages) {
  const struct {
    int error;
    const char* english_step;  // what the English words must also say; "" where nothing
    const char* russian;       // a part of the Russian words
  } cases[] = {
      {ENOENT, "", "такого файла или папки нет"},
      {EACCES, "run this as the user who installed the game", "нет прав доступа"},
      {EPERM, "immutable", "операция не разрешена"},
      {EROFS, "shut Windows down fully", "полностью завершите работу Windows"},
      {EBUSY, "close the game", "закройте игру"},
      {ETXTBSY, "close the game", "закройте игру"},
      {ENOSPC, "free some space", "освободите место"},
      {EDQUOT, "free some space", "освободите место"},
      {EIO, "check it", "ошибка ввода-вывода"},
      {ENOTDIR, "", "не папка"},
      {ENAMETOOLONG, "", "слишком длинное имя"},
      {ELOOP, "", "символических ссылок"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::strerror(c.error));
    const std::string english = SystemErrorWords(c.error, Language::kEnglish);
    const std::string russian = SystemErrorWords(c.error, Language::kRussian);
    if (c.error != EDQUOT && c.error != ETXTBSY) {
      EXPECT_TRUE(english.starts_with(std::strerror(c.error))) << english;
    }
    EXPECT_NE(english.find(c.english_step), std::string::npos) << english;
    EXPECT_NE(russian.find(c.russian), std::string::npos) << russian;
    // Latin letters in Russian words only where they name what the player sees in Latin.
    std::string latin = russian;
    for (const char* name : {"quillbax_ptch.exe", "Windows", "Shift"}) {
      for (std::size_t at; (at = latin.find(name)) != std::string::npos;)
        latin.erase(at, std::strlen(name));
    }
    EXPECT_EQ(latin.find_first_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"),
              std::string::npos)
        << russian;
  }
  // Others keep the C library's words, in either language.
  EXPECT_EQ(SystemErrorWords(EFBIG, Language::kRussian), std::strerror(EFBIG));
}

}  // namespace
}  // namespace quillbax
