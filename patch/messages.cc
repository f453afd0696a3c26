#include "patch/messages.h"

#include "patch/cp1251.h"
#include "publisher_host.h"

namespace quillbax {
namespace {

constexpr auto kNotInstalled = ToCp1251(
    u8"Игра: The Quillbax Show (Квилл Шоу)\n"
    u8"Не установлена на вашем компьютере");

constexpr auto kUnsupported = ToCp1251(
    u8"Игра: The Quillbax Show (Квилл Шоу)\n"
    u8"Эта версия игры не поддерживается");

constexpr auto kReadFailed = ToCp1251(
    u8"Игра: The Quillbax Show (Квилл Шоу)\n"
    u8"Не удалось прочитать файл игры\n"
    u8"Попробуйте запустить программу ещё раз");

constexpr auto kWriteFailed = ToCp1251(
    u8"Игра: The Quillbax Show (Квилл Шоу)\n"
    u8"Не удалось записать изменения в файл игры\n"
    u8"Попробуйте запустить программу ещё раз");

constexpr auto kPatched = Concat(ToCp1251(u8"Игра: The Quillbax Show (Квилл Шоу)\n"
                                          u8"*** Подключена Музыка в Игре ***\n"
                                          u8"Приятной Вам Игры!\n"
                                          u8"\n"
                                          u8"Обновления для игр ищите на\n"),
                                 ToCp1251(kPublisherHost));

}  // namespace

OutcomeMessage MessageFor(Outcome outcome) {
  switch (outcome) {
    case Outcome::kNotRegistered:
    case Outcome::kNoGamePath:
    case Outcome::kNotOpenable:
      return {DialogKind::kError, kNotInstalled.view()};
    case Outcome::kUnsupportedTarget:
      return {DialogKind::kError, kUnsupported.view()};
    case Outcome::kReadFailed:
      return {DialogKind::kError, kReadFailed.view()};
    case Outcome::kWriteFailed:
      return {DialogKind::kError, kWriteFailed.view()};
    case Outcome::kPatched:
      return {DialogKind::kInformation, kPatched.view()};
  }
  // Not reached for any Outcome; the switch above names them all.
  return {DialogKind::kError, kNotInstalled.view()};
}

int TerminalExitStatus(Outcome outcome) {
  switch (outcome) {
    case Outcome::kPatched:
      return 0;
    case Outcome::kNotRegistered:
    case Outcome::kNoGamePath:
    case Outcome::kNotOpenable:
      return 1;
    case Outcome::kUnsupportedTarget:
      return 2;
    case Outcome::kReadFailed:
    case Outcome::kWriteFailed:
      return 3;
  }
  return 1;
}

}  // namespace quillbax
