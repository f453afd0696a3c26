/*
 * Pairs each English text with its Russian one, and declares the functions that choose between the
 * two and fill in values. A caller passes a constant from `texts` to Say with its values, which go
 * in strictly from left to right, with no names or numbers to match them by. So rewording a text
 * must keep the number and order of its "{}" in both languages, or the callers must change with
 * it. A new text also needs a line in kAll at the end, or the checks that walk that array pass it
 * by.
 */
#ifndef QUILLBAX_LINUX_TEXTS_TEXTS_H_
#define QUILLBAX_LINUX_TEXTS_TEXTS_H_

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "linux_texts/locale_choice.h"
#include "wine_prefix/wine_path.h"

namespace quillbax {

// This process's language (see ProcessLocale).
Language ProcessLanguage();

// One text in both languages, side by side; "{}" stands for a value filled in when it is said.
struct Text {
  // A view, not a copy: the constants below point at string literals, which last as long as the
  // program. A Text made from a temporary std::string would be left pointing at freed characters.
  std::string_view english;
  // Needs the same values as `english` in the same order. Where Russian grammar would rather have
  // them the other way round, the sentence has to be built differently, for Say cannot swap them.
  std::string_view russian;
};

// `text` in `language`, each "{}" replaced by the next of `values`.
std::string Say(Language language, const Text& text,
                std::initializer_list<std::string_view> values = {});
// The same in this process's language.
std::string Say(const Text& text, std::initializer_list<std::string_view> values = {});

// `count` bytes in `language`, grouped by threes, the word agreeing with the number
// ("1,206,712 bytes", "1 206 712 байт" with no-break spaces).
std::string ByteCount(Language language, std::uint64_t count);
// The same in this process's language.
std::string ByteCount(std::uint64_t count);

// Why Wine would open no file for a path, in words.
std::string Explain(wine::PathRefusal refusal);

// Every text, in one place.
namespace texts {

// One value: the list of places searched. The next literal follows it directly, so the value has
// to end with its own line break. Neighbouring literals join into one string: a line of output
// ends at \n, not at the end of a source line, as where "если " and "игры\n" make one line. The
// single comma between the two languages matters as well: without it both would become `english`,
// and `russian` would be empty. The exit statuses listed here are what scripts go by, so a change
// to them in the program has to be made in both languages.
inline constexpr Text kHelp = {
    "Usage: quillbax_ptch [--non-interactive] [--prefix DIR | --list]\n"
    "       quillbax_ptch --help | --version\n"
    "\n"
    "Switches the music on in the Russian release of The Quillbax Show, installed in a Wine\n"
    "prefix. It finds the game through its App Paths registration in the prefix's\n"
    "system.reg, writes nine bytes at nine fixed places of the game's program file, and\n"
    "tells the outcome. Wine need not run; close the game first: a game that is running is\n"
    "not patched.\n"
    "\n"
    "The prefix is DIR with --prefix, else $WINEPREFIX. With neither, it looks for the one\n"
    "prefix that holds the game where launchers put their prefixes, and in the folders\n"
    "their settings files name, in this order (~/.local/share and ~/.config stand for\n"
    "$XDG_DATA_HOME and $XDG_CONFIG_HOME where those are set; Steam's libraries include\n"
    "those its libraryfolders.vdf files list):\n"
    "{}"
    "Only folders that hold a system.reg count. A prefix whose game file is gone, or is\n"
    "another version, is a copy left behind: it is passed over, and named, where another\n"
    "prefix holds a copy of the game. Where several hold a copy, none is patched: each is\n"
    "listed with the command that picks it.\n"
    "\n"
    "Started with no terminal while a display is reachable, it takes itself to be started\n"
    "from the desktop (as from a script run by setsid, a user service or a job under Xvfb):\n"
    "it then asks in a dialog which copy to patch, or, where none holds the game, for the\n"
    "folder, and shows the outcome in a dialog. --non-interactive stops that.\n"
    "\n"
    "Exit status:\n"
    "  0   the game was patched (or already was); --list, --help and --version\n"
    "  1   the game is not installed in the prefix, or its program file is in use\n"
    "  2   this version of the game is not supported\n"
    "  3   reading or writing the game's file failed\n"
    "  64  wrong arguments, or several prefixes hold a copy of the game (nothing was\n"
    "      changed)\n"
    "\n"
    "  --prefix DIR       patch the game in the Wine prefix DIR, and look nowhere else\n"
    "  --list             show every place looked in, each prefix found, whether it holds\n"
    "                     the game, the file Wine would run there and its state, and which\n"
    "                     a run would take; change nothing\n"
    "  --non-interactive  show no dialog, ask nothing and wait for nothing, whatever the\n"
    "                     display: the message and the reasons on standard output and\n"
    "                     error, the exit status as above\n"
    "  --help             show this help and exit\n"
    "  --version          show the version and exit\n",
    "Использование: quillbax_ptch [--non-interactive] [--prefix ПАПКА | --list]\n"
    "               quillbax_ptch --help | --version\n"
    "\n"
    "Включает музыку в русском издании игры The Quillbax Show, установленной в префикс Wine.\n"
    "Находит игру по её записи App Paths в файле system.reg префикса, записывает девять байт\n"
    "в девять мест исполняемого файла игры и сообщает, чем всё закончилось. Wine запускать\n"
    "не нужно; закройте игру: пока игра запущена, музыку в ней не включить.\n"
    "\n"
    "Префикс — ПАПКА из --prefix, иначе $WINEPREFIX. Если нет ни того, ни другого, программа\n"
    "ищет тот единственный префикс, где установлена игра, там, где программы запуска игр\n"
    "хранят свои префиксы, и в папках, которые указаны в их настройках, в таком порядке\n"
    "(~/.local/share и ~/.config означают $XDG_DATA_HOME и $XDG_CONFIG_HOME, если они заданы;\n"
    "среди библиотек Steam — и те, что перечислены в его файлах libraryfolders.vdf):\n"
    "{}"
    "Учитываются только папки с файлом system.reg. Префикс, где файла игры уже нет или\n"
    "он другой версии, — остатки старой установки: такой префикс пропускается, и программа\n"
    "сообщает об этом, если в другом префиксе есть копия игры. Если копии игры есть\n"
    "в нескольких префиксах, музыка не включается ни в одной: каждый префикс показывается\n"
    "с командой, которая его выбирает.\n"
    "\n"
    "Запущенная без терминала, когда доступен дисплей, программа считает, что её запустили\n"
    "с рабочего стола (так же и из скрипта через setsid, из службы пользователя или\n"
    "из задания под Xvfb): тогда она спрашивает в окне, в какой копии включить музыку, а если "
    "игры\n"
    "нет ни в одном префиксе, — где её папка, и показывает итог в окне.\n"
    "--non-interactive это отключает.\n"
    "\n"
    "Код завершения:\n"
    "  0   музыка в игре включена (или уже была включена); --list, --help и --version\n"
    "  1   игра не установлена в префикс или её файл занят\n"
    "  2   эта версия игры не поддерживается\n"
    "  3   не удалось прочитать или записать файл игры\n"
    "  64  неверные аргументы или копии игры есть в нескольких префиксах (ничего\n"
    "      не изменено)\n"
    "\n"
    "  --prefix ПАПКА      включить музыку в игре из префикса Wine в ПАПКЕ, больше нигде\n"
    "                     не искать\n"
    "  --list             показать все места поиска, найденные префиксы, есть ли в них\n"
    "                     игра, какой файл запустит Wine, в каком он состоянии и какой\n"
    "                     префикс выберет запуск; ничего не менять\n"
    "  --non-interactive  не показывать окон, ни о чём не спрашивать и ничего не ждать,\n"
    "                     есть дисплей или нет: сообщение и причины — в стандартный вывод\n"
    "                     и поток ошибок, код завершения — как выше\n"
    "  --help             показать эту справку и выйти\n"
    "  --version          показать версию и выйти\n"};

// One value, the command that starts the program, set before --help. The text holds a line break
// of its own, so it comes out as two lines.
inline constexpr Text kUsageError = {
    "takes no arguments but --non-interactive, --prefix DIR, --list, --help or --version; "
    "nothing was changed\nTry '{} --help'.",
    "принимает только аргументы --non-interactive, --prefix ПАПКА, --list, --help или "
    "--version; ничего не изменено\nСм. «{} --help»."};
// The first argument the program does not know, named; with the option it is nearest to, where
// one is near, or --prefix before a folder given alone.
inline constexpr Text kUnknownArgument = {
    "unknown argument '{}'; nothing was changed\n"
    "It takes no arguments but --non-interactive, --prefix DIR, --list, --help or --version; "
    "try '{} --help'.",
    "неизвестный аргумент «{}»; ничего не изменено\n"
    "Программа принимает только аргументы --non-interactive, --prefix ПАПКА, --list, --help или "
    "--version; см. «{} --help»."};
// Three values: the argument as it was given, the suggestion, and the program's command. The
// suggestion has no quotes around it here, so any it needs must come with the value.
inline constexpr Text kUnknownArgumentNear = {
    "unknown argument '{}': did you mean {}? Nothing was changed\nTry '{} --help'.",
    "неизвестный аргумент «{}» — может быть, имелось в виду {}? Ничего не изменено\n"
    "См. «{} --help»."};
// One value, the program's command. The ~ in the example stands unquoted, so a shell expands it
// when the line is typed as shown.
inline constexpr Text kPrefixWithoutFolder = {
    "--prefix needs the folder of the game's Wine prefix after it; nothing was changed\n"
    "For example: {} --prefix ~/.wine",
    "после --prefix нужно указать папку префикса Wine с игрой; ничего не изменено\n"
    "Например: {} --prefix ~/.wine"};

// Where the game is, said on standard error.
inline constexpr Text kFoundIn = {"the game is in the Wine prefix {} ({})",
                                  "игра найдена в префиксе Wine {} ({})"};
// Takes the same two values as kFoundIn, so either text can be said of a prefix. This one adds
// that the copy there is no longer whole.
inline constexpr Text kOnlyLeftBehind = {
    "the game is registered only in the Wine prefix {} ({}), where its copy is left behind",
    "игра зарегистрирована только в префиксе Wine {} ({}), а там лишь остатки старой установки"};
// Three values, of which the last is the reason the prefix was passed over. Russian sets it off
// with a dash where English has a colon, but the order is the same.
inline constexpr Text kLeftBehind = {"passed over {} ({}), a copy left behind: {}",
                                     "пропущен префикс {} ({}): там остатки старой установки — {}"};
// One value, the number of prefixes. Russian keeps it in brackets after "всего:", where no noun
// has to agree with it; the English plural fits two or more. The closing colon leads into the list
// of prefixes, which is not part of this text.
inline constexpr Text kSeveral = {
    "the game is registered in {} Wine prefixes; nothing was changed.\nPick the one to patch:",
    "игра зарегистрирована в нескольких префиксах Wine (всего: {}); ничего не изменено.\n"
    "Выберите, в какой копии включить музыку:"};

// A folder named as the prefix.
inline constexpr Text kInsidePrefix = {
    "{} is inside the Wine prefix {}: the game is patched there",
    "{} находится внутри префикса Wine {}: музыка включается в нём"};
// One value, the folder. The text says what a prefix looks like, because a player may well have
// named the game's folder or one above the prefix.
inline constexpr Text kNotAPrefix = {
    "{} is not a Wine prefix, nor a folder inside one: a prefix is the folder that holds "
    "drive_c and system.reg (such as ~/.wine)",
    "{} — не префикс Wine и не папка внутри него: префикс — это папка, в которой лежат drive_c "
    "и system.reg (например, ~/.wine)"};
// The same, where a link made the folder named another than its name reads as: the name, then
// the folder it leads to.
inline constexpr Text kLeadsInsidePrefix = {
    "{} leads to {}, inside the Wine prefix {}: the game is patched there",
    "{} указывает на {}, а это внутри префикса Wine {}: музыка включается в нём"};
// Takes two values where kNotAPrefix takes one, so the two texts cannot be exchanged without
// changing the call: given one value, this one would say "leads to {}" with the braces still in
// it.
inline constexpr Text kLeadsToNoPrefix = {
    "{} leads to {}, which is not a Wine prefix, nor a folder inside one: a prefix is the folder "
    "that holds drive_c and system.reg (such as ~/.wine)",
    "{} указывает на {}, а это не префикс Wine и не папка внутри него: префикс — это папка, "
    "в которой лежат drive_c и system.reg (например, ~/.wine)"};

// Why there is no prefix to patch.
inline constexpr Text kRelativeWinePrefix = {
    "WINEPREFIX is not an absolute path (Wine refuses it too)",
    "WINEPREFIX — не абсолютный путь (Wine его тоже не принимает)"};
// Points to --prefix as the way on, which suits a terminal; kNoHomeOnDesktop states the same fact
// without it.
inline constexpr Text kNoHome = {
    "no home folder to look for Wine prefixes in; name one with --prefix",
    "нет домашней папки, где искать префиксы Wine; укажите префикс через --prefix"};
// The program's command is needed twice and so must be passed twice, for Say uses each value once.
// Passed a single time, it would fill the --list line and leave "{} --prefix DIR" in the last one.
inline constexpr Text kNoPrefixFound = {
    "no Wine prefix was found where launchers keep theirs.\n"
    "Where it looked: {} --list\n"
    "If the game is installed in a prefix elsewhere, name it: {} --prefix DIR",
    "префиксы Wine не найдены там, где их хранят программы запуска (лаунчеры).\n"
    "Где программа искала, покажет команда: {} --list\n"
    "Если игра установлена в префикс в другом месте, укажите его: {} --prefix ПАПКА"};
// Three values: the number of prefixes found, then the program's command twice, as in
// kNoPrefixFound. The number follows a colon, so 1 reads as well as 5 in both languages.
inline constexpr Text kNotFound = {
    "Wine prefixes found: {}; the game is registered in none of them.\n"
    "Where it looked and what each holds: {} --list\n"
    "If the game is installed in a prefix elsewhere, name it: {} --prefix DIR",
    "найдено префиксов Wine: {}; ни в одном из них игра не зарегистрирована.\n"
    "Где программа искала и что нашла, покажет команда: {} --list\n"
    "Если игра установлена в префикс в другом месте, укажите его: {} --prefix ПАПКА"};

// The same for a player at the desktop, who types no command: what was found, then what to do
// there.
inline constexpr Text kNoHomeOnDesktop = {"no home folder to look for Wine prefixes in",
                                          "нет домашней папки, где искать префиксы Wine"};
// The first sentence of kNoPrefixFound without its two commands, and so without values.
inline constexpr Text kNoPrefixFoundOnDesktop = {
    "no Wine prefix was found where launchers keep theirs.",
    "префиксы Wine не найдены там, где их хранят программы запуска (лаунчеры)."};
// The first sentence of kNotFound; of its three values only the number is left.
inline constexpr Text kNotFoundOnDesktop = {
    "Wine prefixes found: {}; the game is registered in none of them.",
    "найдено префиксов Wine: {}; ни в одном из них игра не зарегистрирована."};
// Tells the next step but not what went wrong, so it needs one of the three texts above before it.
// It takes no values.
inline constexpr Text kPickTheFolder = {
    "To switch the music on, start this program again and pick the folder of the game's Wine "
    "prefix: the folder that holds drive_c and system.reg.",
    "Чтобы включить музыку, запустите программу ещё раз и выберите папку префикса Wine с игрой — "
    "ту, в которой лежат drive_c и system.reg."};
// Stands in for kPickTheFolder where no folder chooser can be shown: telling the player to start
// again and pick a folder would lead to the same dead end. It offers two ways out, installing
// zenity or using a terminal.
inline constexpr Text kNoFolderChooser = {
    "To switch the music on, the folder of the game's Wine prefix must be picked, and no dialog "
    "tool here can show a folder chooser: install zenity and start this program again, or start "
    "it in a terminal, where it says how to name the folder.",
    "Чтобы включить музыку, нужно выбрать папку префикса Wine с игрой, а окно выбора папки здесь "
    "показать нечем: установите zenity и запустите программу ещё раз или запустите её "
    "в терминале — там она подскажет, как указать папку."};

// --list.
inline constexpr Text kListWinePrefix = {
    "WINEPREFIX names {}: without --prefix, the game is patched there and nowhere is searched.",
    "WINEPREFIX указывает на {}: без --prefix музыка включается в этом префиксе; в других "
    "местах программа не ищет."};
// Begins with a capital and ends with a full stop, being a line of the list in its own right. Many
// of the other texts begin in lower case, which suits the "quillbax_ptch: " that
// SayOnStandardError puts before a line.
inline constexpr Text kListNoHome = {"No home folder: nowhere to search.",
                                     "Нет домашней папки: искать негде."};
// A heading: the places themselves come after it and are not values of this text.
inline constexpr Text kListPlaces = {"Places looked in:", "Места поиска:"};
// The number stands after a colon, so that neither language needs another form of the noun for 1,
// 2 or 5.
inline constexpr Text kListFound = {"Wine prefixes found: {}", "Найдено префиксов Wine: {}"};
// Two numbers, whole copies first and left-behind ones second. Swapped, the line would still read
// well and say the wrong thing, so the order is worth checking at the call.
inline constexpr Text kListHolding = {"Copies of the game: {}; copies left behind: {}",
                                      "Копий игры: {}; остатков старых установок: {}"};
// Says which prefix would be chosen, in the same "{} ({})" form as kFoundIn, so that the list and
// a later run can be compared at a glance.
inline constexpr Text kListTaken = {"A run without --prefix takes {} ({})",
                                    "Запуск без --prefix выберет {} ({})"};
// One value, the number of copies, again in brackets in Russian. It tells of the outcome for both
// ways of starting: a question on the desktop, a printed list in a terminal.
inline constexpr Text kListWouldAsk = {
    "A run without --prefix patches none of the {} copies of the game: it asks which (from a "
    "terminal, it lists them)",
    "Запуск без --prefix не включит музыку ни в одной из копий игры (всего: {}), а спросит, в "
    "какой (из терминала — покажет их список)"};
// The value is the reason and goes inside the brackets, so it reads best as a short phrase without
// a full stop.
inline constexpr Text kListNotRegistered = {"not registered ({})", "игра не зарегистрирована ({})"};
// A ready-made case of kListNotRegistered for when the registry was read and simply has no entry,
// so there is no reason to pass in.
inline constexpr Text kListNoEntry = {
    "not registered (no App Paths entry for its program)",
    "игра не зарегистрирована (нет записи App Paths для её программы)"};
// Differs from kListNoEntry in that the entry exists and lacks a path. That is why it says
// "registered": the two call for different repairs.
inline constexpr Text kListNoPath = {"registered, but the App Paths entry names no file",
                                     "зарегистрирована, но в записи App Paths не указан файл"};
// One value, the path as registered. It is a Windows path, unlike the file named by kListRuns, and
// the two can differ in the case of their letters.
inline constexpr Text kListRegistered = {"registered: {}", "зарегистрирована: {}"};
inline constexpr Text kListNotUnicode = {"(not valid Unicode)", "(не текст в Unicode)"};
// The value is the reason in words. The phrases Explain returns fit here: they have no full stop
// and read on after the colon.
inline constexpr Text kListNoFile = {"no file Wine would run: {}", "Wine не найдёт файл игры: {}"};
// The counterpart of kListNoFile for a path that did lead to a file; the value is that file.
inline constexpr Text kListRuns = {"Wine runs: {}", "Wine запускает: {}"};
// The word "now" marks a state that may pass, where kListUnsupported speaks of the file itself.
// The reason goes inside the brackets.
inline constexpr Text kListCannotPatch = {"state: cannot be patched now ({})",
                                          "состояние: сейчас включить музыку нельзя ({})"};
// Two values. The text gives the first no unit or explanation, so it has to bring its own; the
// second is the SHA-256 digest, already turned into text.
inline constexpr Text kListFile = {"file: {}, SHA-256 {}", "файл: {}, SHA-256 {}"};
// A game file that is gone makes the prefix a copy left behind, as the help defines it. The value
// says how that showed.
inline constexpr Text kListGone = {"state: a copy left behind, its game file gone ({})",
                                   "состояние: остатки старой установки, файла игры нет ({})"};
// The value is why writing would fail. It concerns the file's permissions or state and not its
// contents, so it can be true of a file that is otherwise fit to patch.
inline constexpr Text kListNotWritable = {"a run cannot write it ({})",
                                          "патч не сможет изменить этот файл ({})"};
// For a file that cannot be written but already has the music on. kListNotWritable would alarm the
// player here for nothing, since such a run ends well; so no reason is given and no value taken.
inline constexpr Text kListNothingToWrite = {
    "a run cannot write it, and need not: it writes nothing and says the music is on",
    "патч не сможет изменить этот файл, но это и не нужно: он ничего не запишет и сообщит, что "
    "музыка включена"};
// Gives no reason and takes no value. A run that meets such a file ends with exit status 2
// according to the help.
inline constexpr Text kListUnsupported = {"state: not a supported version of the game",
                                          "состояние: эта версия игры не поддерживается"};
// The value is the cause of the failed read, for which the words of SystemErrorWords are suited.
// Nothing is said of the version, which cannot be known without the contents.
inline constexpr Text kListUnreadable = {"state: cannot be read ({})",
                                         "состояние: файл не читается ({})"};
// The Russian says whether the music is on and does not translate "patched"; the other Russian
// texts speak of the change in the same way, so a new one should too.
inline constexpr Text kListNotPatched = {"state: not patched yet",
                                         "состояние: музыка ещё не включена"};
// The wording has to stay clearly apart from kListNotPatched, since the two lines differ in little
// but "not yet" and "already".
inline constexpr Text kListPatched = {"state: already patched", "состояние: музыка уже включена"};
// The value is the cause. The errno that WriteStandardOutput returns can be turned into it by
// SystemErrorWords.
inline constexpr Text kListNotWritten = {"the list could not be written: {}",
                                         "не удалось вывести список: {}"};
// Built like kListNotWritten, for output other than the list.
inline constexpr Text kAnswerNotWritten = {"the answer could not be written: {}",
                                           "не удалось вывести ответ: {}"};

// The system's errors a player meets, worded (English in the C library's words, with what to
// do where there is something).
inline constexpr Text kErrorNoEntry = {"No such file or directory", "такого файла или папки нет"};
// The part before the colon has to stay strerror's own wording: system_error_test.cc checks that
// the English begins with it. The same test looks for the advice after it, and for a piece of the
// Russian.
inline constexpr Text kErrorAccess = {
    "Permission denied: it belongs to another user; run this as the user who installed the game",
    "нет прав доступа: файл принадлежит другому пользователю; запустите программу от имени "
    "того, кто установил игру"};
// Put as a question because EPERM has other causes than the immutable flag, and the error number
// alone does not tell which.
inline constexpr Text kErrorNotPermitted = {
    "Operation not permitted (is the file marked immutable?)",
    "операция не разрешена (файл помечен как неизменяемый?)"};
// The test removes "Windows", "Shift" and "quillbax_ptch.exe" from the Russian and then allows no
// Latin letters in what is left. Any other Latin name added here has to be added to that list too.
inline constexpr Text kErrorReadOnly = {
    "Read-only file system. If the game is on a Windows partition, Windows' Fast Startup or "
    "hibernation may have left it in use: shut Windows down fully (hold Shift while choosing "
    "Shut down), or run quillbax_ptch.exe in Windows",
    "файловая система доступна только для чтения. Если игра на разделе Windows, раздел может "
    "быть заблокирован быстрым запуском или гибернацией Windows: полностью завершите работу "
    "Windows "
    "(удерживая Shift, выберите «Завершение работы») или запустите quillbax_ptch.exe в Windows"};
// Said for both EBUSY and ETXTBSY. The English opens with the strerror words of the first, and the
// test leaves the second out of that check. Closing the game is the right step for either.
inline constexpr Text kErrorBusy = {"Device or resource busy: close the game and try again",
                                    "файл занят: закройте игру и попробуйте ещё раз"};
// Said for both ENOSPC and EDQUOT. The brackets cover the second, where the disk itself may have
// plenty of room and only the user's share is used up.
inline constexpr Text kErrorNoSpace = {
    "No space left on device (or the disk quota is used up): free some space and try again",
    "на диске не осталось места (или исчерпана квота): освободите место и попробуйте ещё раз"};
// Says "may", because EIO reports a failed transfer and does not prove that the disk is at fault;
// a loose cable or a removed drive can give it too.
inline constexpr Text kErrorIo = {
    "Input/output error: the disk may be failing; check it and try again",
    "ошибка ввода-вывода: возможно, диск неисправен; проверьте его и попробуйте ещё раз"};
// ENOTDIR concerns a folder along the way: for /a/b/c it comes when b is a file, even if the
// player meant c. Hence "a part of the path".
inline constexpr Text kErrorNotFolder = {"Not a directory (a part of the path is a file)",
                                         "часть пути — не папка, а файл"};
// No next step is given, and the test asks for none: its expected English step is empty.
inline constexpr Text kErrorNameTooLong = {"File name too long", "слишком длинное имя файла"};
// ELOOP comes from a count of the links followed, so a long chain that does end somewhere can give
// it as well as a circle. Hence "may".
inline constexpr Text kErrorTooManyLinks = {
    "Too many levels of symbolic links (they may go round in a circle)",
    "слишком много символических ссылок подряд (возможно, они идут по кругу)"};

// Why the game's registration could not be read.
inline constexpr Text kNotRegisteredThere = {
    "{}: the game is not registered there (no App Paths entry for its program)",
    "{}: игра там не зарегистрирована (нет записи App Paths для её программы)"};
// One value, the file. It covers both a file that is no registry at all and a good registry with a
// damaged entry, so it does not tell the player which of the two it is.
inline constexpr Text kNotARegistry = {
    "{}: cannot be read as a Wine registry, or the game's entry does not parse",
    "{}: не читается как реестр Wine или запись игры в нём повреждена"};
// Joins two cases, since a reader that stops after a set number of links cannot tell a circle from
// a chain that is too long.
inline constexpr Text kLinksInACircle = {
    "{}: the registry links on the way to the game's entry go round in a circle, or are more "
    "than Wine follows",
    "{}: ссылки реестра на пути к записи игры идут по кругу или их больше, чем допускает Wine"};
// Two values: the file, then the limit in MiB. As the limit is passed in, the text stays true when
// the limit changes, so long as the caller takes the number from the same place as the check.
inline constexpr Text kHiveTooLarge = {
    "{}: too large to be a Wine registry (over {} MiB, or too many registry links)",
    "{}: слишком большой для реестра Wine (больше {} МБ или слишком много ссылок реестра)"};

// Why the game's file could not be opened, checked or written.
inline constexpr Text kPathNotUnicode = {"the game path is not valid Unicode text",
                                         "путь к игре — не текст в Unicode"};
// Three values: the registered path, the place searched, and the reason. Say escapes nothing, so a
// path read from the registry is fit for a terminal only once it has been through Shown.
inline constexpr Text kPathUnresolved = {
    "the registered path \"{}\" names no file Wine would open in {}: {}",
    "по пути «{}» Wine не найдёт файл в {}: {}"};
// The same sentence without the path, so the values move up by one: the place searched comes first
// and the reason second.
inline constexpr Text kPathUnresolvedUnshown = {
    "the registered path names no file Wine would open in {}: {}",
    "по зарегистрированному пути Wine не найдёт файл в {}: {}"};
// This and the six texts after it are what Explain returns. They are written to complete a
// sentence after its colon, as in "names no file Wine would open in ~/.wine: a drive the prefix
// does not have", and so have no capital, full stop or values.
inline constexpr Text kRefusedNoPrefix = {"no Wine prefix", "нет префикса Wine"};
// About the form of the path: there is no drive to look up at all. kRefusedMissingDrive is for a
// path that does name a drive.
inline constexpr Text kRefusedNoDrive = {"not a full path with a drive letter",
                                         "это не полный путь с буквой диска"};
// The path may be well formed: what is missing is the drive in this prefix, so the same path could
// be good in another.
inline constexpr Text kRefusedMissingDrive = {"a drive the prefix does not have",
                                              "такого диска в префиксе нет"};
inline constexpr Text kRefusedNamesNoFile = {"a form of path that names no file",
                                             "путь такого вида не указывает на файл"};
// The Russian "в нём" points back to the path named before the colon, so this phrase cannot stand
// alone.
inline constexpr Text kRefusedInvalidCharacter = {"a character no file name may hold",
                                                  "в нём символ, недопустимый в имени файла"};
// The reason alone, to go after a colon; kPathNotUnicode says it as a full statement that names
// the game path.
inline constexpr Text kRefusedNotUnicode = {"text that is not valid Unicode",
                                            "это не текст в Unicode"};
// Linux can keep Game.exe and GAME.EXE side by side, while Windows paths make no difference
// between them. Which one Wine opens is then uncertain, and patching one of them might leave the
// other to be run.
inline constexpr Text kRefusedAmbiguousCase = {
    "several files whose names differ only in case, of which Wine may run any",
    "есть несколько файлов, чьи имена различаются только регистром букв, и Wine может "
    "запустить любой из них"};
// One value, the file. The game is put as a question because another program can hold the file as
// well.
inline constexpr Text kInUse = {
    "{}: in use by another process (is the game running?): close the game and try again",
    "{}: файл занят другой программой (запущена игра?): закройте игру и попробуйте ещё раз"};
// Covers whatever a path can lead to besides a plain file, such as a folder, a device or a pipe.
inline constexpr Text kNotRegularFile = {"{}: not a regular file", "{}: это не обычный файл"};
// The file is too short to hold the places that are checked, so there are no bytes there to
// compare.
inline constexpr Text kEndsEarly = {"{}: ends before the bytes to be checked",
                                    "{}: файл короче, чем нужно"};
// Two values: the file, then what was found to be wrong with it. The text adds what follows from
// that finding, so the second value need not say it.
inline constexpr Text kNotTheRelease = {
    "{}: {}; not the program file of the game release this patch is for",
    "{}: {}; это файл не того издания игры, для которого сделан патч"};
// The value is where the entry is, not the missing file. In the list, kListNoPath says the same
// without naming a place.
inline constexpr Text kEntryNamesNoFile = {"the game's App Paths entry in {} names no file",
                                           "в записи App Paths игры в {} не указан файл"};
// For a write that took no bytes yet reported no error: there is no errno to put into words, so
// there is no place for a reason.
inline constexpr Text kWroteNothing = {"{}: the system wrote nothing",
                                       "{}: система ничего не записала"};

// After the success message, where the game's file could not be written but needed no writing.
inline constexpr Text kAlreadyOn = {
    "{}: the music was already on, so nothing was written (the file cannot be changed here)",
    "{}: музыка уже была включена, поэтому ничего не записано (изменить этот файл здесь нельзя)"};

// Started from the desktop: the questions put in dialogs.
inline constexpr Text kChooseTitle = {"The Quillbax Show: which copy to patch?",
                                      "The Quillbax Show: в какой копии включить музыку?"};
// One value, the number of prefixes. It leads into the choice shown in the dialog, as kSeveral
// does in a terminal, and keeps the number in brackets in Russian for the same reason.
inline constexpr Text kChooseText = {
    "The game is in {} Wine prefixes. Pick the one to switch the music on in:",
    "Игра есть в нескольких префиксах Wine (всего: {}). Выберите копию, в которой включить "
    "музыку:"};
// This and kPrefixColumn head the two columns of the choice, so they have to stay in step with the
// order in which each row's cells are given.
inline constexpr Text kLauncherColumn = {"Launcher", "Программа запуска"};
inline constexpr Text kPrefixColumn = {"Wine prefix", "Префикс Wine"};
// A button's label, and so kept to one word.
inline constexpr Text kCancel = {"Cancel", "Отменить"};
// States that nothing was changed, so that backing out of the question is not taken for a failed
// patch.
inline constexpr Text kChoiceCancelled = {"no prefix was picked; nothing was changed",
                                          "префикс не выбран; ничего не изменено"};
// The title carries the instructions itself. Ctrl+H matters because ~/.wine begins with a dot, so
// a file chooser hides it at first.
inline constexpr Text kFolderTitle = {
    "Where is the game's Wine prefix? Pick the folder that holds drive_c and system.reg "
    "(Ctrl+H shows hidden folders such as .wine)",
    "Где префикс Wine с игрой? Выберите папку, в которой лежат drive_c и system.reg "
    "(Ctrl+H показывает скрытые папки, например .wine)"};

// The terminal's message.
inline constexpr Text kPressEnter = {"Press Enter to close.", "Нажмите Enter, чтобы закрыть."};
// Two values: the stream's name, from kStandardOutput or kStandardError, then the cause.
inline constexpr Text kMessageNotShown = {"the message could not be shown on {}: {}",
                                          "не удалось показать сообщение в {}: {}"};
// The Russian of this and the next text is in the grammatical case that "в" in kMessageNotShown
// calls for. They would read wrongly as plain labels, and another preposition there would mean
// changing both.
inline constexpr Text kStandardOutput = {"standard output", "стандартном выводе"};
inline constexpr Text kStandardError = {"standard error", "стандартном потоке ошибок"};

// Started from the desktop: what was shown, for the session's log; the search's progress.
inline constexpr Text kShownInWindow = {"shown in a {} window: {}", "показано в окне {}: {}"};
// The title of the window whose text is kLookingWindow. It has no values, so it can stay the same
// while the number in the text goes up.
inline constexpr Text kLookingTitle = {"The Quillbax Show: looking for the game",
                                       "The Quillbax Show: поиск игры"};
// The number comes last and after a colon, so a growing count changes only the end of the line and
// asks for no other word form.
inline constexpr Text kLookingWindow = {
    "Looking for the game. Wine prefixes looked into so far: {}",
    "Идёт поиск игры. Просмотрено префиксов Wine: {}"};
// The same news as kLookingWindow, worded as one lower-case phrase to follow "quillbax_ptch: " in
// the log. The two should be changed together.
inline constexpr Text kLooking = {"looking for the game; Wine prefixes looked into so far: {}",
                                  "идёт поиск игры; просмотрено префиксов Wine: {}"};

// All of the above, for the checks that hold for every text.
inline constexpr const Text* kAll[] = {
    &kHelp,
    &kUsageError,
    &kUnknownArgument,
    &kUnknownArgumentNear,
    &kPrefixWithoutFolder,
    &kFoundIn,
    &kOnlyLeftBehind,
    &kLeftBehind,
    &kSeveral,
    &kInsidePrefix,
    &kNotAPrefix,
    &kLeadsInsidePrefix,
    &kLeadsToNoPrefix,
    &kRelativeWinePrefix,
    &kNoHome,
    &kNoPrefixFound,
    &kNotFound,
    &kNoHomeOnDesktop,
    &kNoPrefixFoundOnDesktop,
    &kNotFoundOnDesktop,
    &kPickTheFolder,
    &kNoFolderChooser,
    &kListWinePrefix,
    &kListNoHome,
    &kListPlaces,
    &kListFound,
    &kListHolding,
    &kListTaken,
    &kListWouldAsk,
    &kListNotRegistered,
    &kListNoEntry,
    &kListNoPath,
    &kListRegistered,
    &kListNotUnicode,
    &kListNoFile,
    &kListRuns,
    &kListCannotPatch,
    &kListFile,
    &kListGone,
    &kListNotWritable,
    &kListNothingToWrite,
    &kListUnsupported,
    &kListUnreadable,
    &kListNotPatched,
    &kListPatched,
    &kListNotWritten,
    &kAnswerNotWritten,
    &kErrorNoEntry,
    &kErrorAccess,
    &kErrorNotPermitted,
    &kErrorReadOnly,
    &kErrorBusy,
    &kErrorNoSpace,
    &kErrorIo,
    &kErrorNotFolder,
    &kErrorNameTooLong,
    &kErrorTooManyLinks,
    &kNotRegisteredThere,
    &kNotARegistry,
    &kLinksInACircle,
    &kHiveTooLarge,
    &kPathNotUnicode,
    &kPathUnresolved,
    &kPathUnresolvedUnshown,
    &kRefusedNoPrefix,
    &kRefusedNoDrive,
    &kRefusedMissingDrive,
    &kRefusedNamesNoFile,
    &kRefusedInvalidCharacter,
    &kRefusedNotUnicode,
    &kRefusedAmbiguousCase,
    &kInUse,
    &kNotRegularFile,
    &kEndsEarly,
    &kNotTheRelease,
    &kEntryNamesNoFile,
    &kWroteNothing,
    &kAlreadyOn,
    &kChooseTitle,
    &kChooseText,
    &kLauncherColumn,
    &kPrefixColumn,
    &kCancel,
    &kChoiceCancelled,
    &kFolderTitle,
    &kPressEnter,
    &kMessageNotShown,
    &kStandardOutput,
    &kStandardError,
    &kShownInWindow,
    &kLookingTitle,
    &kLookingWindow,
    &kLooking,
};

}  // namespace texts
}  // namespace quillbax

#endif  // QUILLBAX_LINUX_TEXTS_TEXTS_H_
