#ifndef QUILLBAX_TEST_EXPECTED_H_
#define QUILLBAX_TEST_EXPECTED_H_

// What the program must do, spelled out once for the tests, apart from the program's own
// constants: a test that took its expectations from those would pass whatever they held.

#include <array>
#include <cstdint>
#include <string_view>

#include "patch/cp1251.h"
#include "publisher_host.h"

namespace quillbax::expected {

// The nine places of the game's program file that the patch writes, and what it writes there.
inline constexpr std::array<std::uint32_t, 9> kOffsets = {
    1206509, 1206533, 1206557, 1206581, 1206605, 1206629, 1206653, 1206677, 1206701};
inline constexpr std::string_view kPayload = ":/QUILL/M";
// The shortest file that takes the last write without growing.
inline constexpr std::uint64_t kMinSize = 1206710;

inline constexpr std::u16string_view kRegistrationKey =
    u"Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\quillbax.exe";

// The messages, as the dialogs get them (Windows-1251).
inline constexpr auto kNotInstalled = ToCp1251(
    u8"Игра: The Quillbax Show (Квилл Шоу)\n"
    u8"Не установлена на вашем компьютере");
inline constexpr auto kUnsupported = ToCp1251(
    u8"Игра: The Quillbax Show (Квилл Шоу)\n"
    u8"Эта версия игры не поддерживается");
inline constexpr auto kReadFailed = ToCp1251(
    u8"Игра: The Quillbax Show (Квилл Шоу)\n"
    u8"Не удалось прочитать файл игры\n"
    u8"Попробуйте запустить программу ещё раз");
inline constexpr auto kWriteFailed = ToCp1251(
    u8"Игра: The Quillbax Show (Квилл Шоу)\n"
    u8"Не удалось записать изменения в файл игры\n"
    u8"Попробуйте запустить программу ещё раз");
inline constexpr auto kPatched = Concat(ToCp1251(u8"Игра: The Quillbax Show (Квилл Шоу)\n"
                                                 u8"*** Подключена Музыка в Игре ***\n"
                                                 u8"Приятной Вам Игры!\n"
                                                 u8"\n"
                                                 u8"Обновления для игр ищите на\n"),
                                        ToCp1251(kPublisherHost));

}  // namespace quillbax::expected

#endif  // QUILLBAX_TEST_EXPECTED_H_
