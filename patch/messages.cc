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

// The same lines in Latin letters, by GOST 7.79-2000 system B (ISO 9:1995's transliteration
// with letter pairs in place of diacritics), for terminals whose character set has no Cyrillic.
// ASCII, so ToCp1251 leaves each byte as it is.
constexpr auto kNotInstalledLatin = ToCp1251(
    u8"Igra: The Quillbax Show (Kvill Shou)\n"
    u8"Ne ustanovlena na vashem komp`yutere");

constexpr auto kUnsupportedLatin = ToCp1251(
    u8"Igra: The Quillbax Show (Kvill Shou)\n"
    u8"E`ta versiya igry` ne podderzhivaetsya");

constexpr auto kReadFailedLatin = ToCp1251(
    u8"Igra: The Quillbax Show (Kvill Shou)\n"
    u8"Ne udalos` prochitat` fajl igry`\n"
    u8"Poprobujte zapustit` programmu eshhyo raz");

constexpr auto kWriteFailedLatin = ToCp1251(
    u8"Igra: The Quillbax Show (Kvill Shou)\n"
    u8"Ne udalos` zapisat` izmeneniya v fajl igry`\n"
    u8"Poprobujte zapustit` programmu eshhyo raz");

constexpr auto kPatchedLatin = Concat(ToCp1251(u8"Igra: The Quillbax Show (Kvill Shou)\n"
                                               u8"*** Podklyuchena Muzy`ka v Igre ***\n"
                                               u8"Priyatnoj Vam Igry`!\n"
                                               u8"\n"
                                               u8"Obnovleniya dlya igr ishhite na\n"),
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

std::optional<std::string_view> LatinForm(std::string_view cp1251_text) {
  // One comparison after another, no table: the Windows program, which never calls this, then
  // keeps none of the Latin forms either (the linker drops an unused function with its data,
  // but keeps a table it cannot tell from the object's other data).
  if (cp1251_text == kNotInstalled.view()) return kNotInstalledLatin.view();
  if (cp1251_text == kUnsupported.view()) return kUnsupportedLatin.view();
  if (cp1251_text == kReadFailed.view()) return kReadFailedLatin.view();
  if (cp1251_text == kWriteFailed.view()) return kWriteFailedLatin.view();
  if (cp1251_text == kPatched.view()) return kPatchedLatin.view();
  return std::nullopt;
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
