/*
 * Pairs the program's messages in English and Russian, and declares the calls that choose a
 * language and fill a message in. A caller names a constant from the texts namespace and hands Say
 * its values; the short form of Say uses the process's language, the long one the language it is
 * given. Values go in by position, so both halves of a pair need the same places in the same order
 * of meaning. A new text also has to be entered in kAll at the end, since checks that walk that
 * list see nothing else.
 */
#ifndef QUILLBAX_LINUX_PROGRAM_TEXTS_H_
#define QUILLBAX_LINUX_PROGRAM_TEXTS_H_

#include <initializer_list>
#include <string>
#include <string_view>

#include "wine_prefix/wine_path.h"

namespace quillbax {

// The Linux program's own texts (all but the game's fixed messages, which are the same in
// every locale) come in English and Russian, chosen by the locale.
enum class Language { kEnglish, kRussian };

// The language for the locale variables' values (each null when unset), taken as every
// program takes them: the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty
// names the locale; Russian for "ru" and "ru_*" ("ru_RU.UTF-8", "ru_UA"), English otherwise
// ("C", "POSIX", "en_US.UTF-8", "uk_UA", none at all).
Language LanguageOfLocale(const char* lc_all, const char* lc_messages, const char* lang);

// This process's language, from its environment when first asked.
Language ProcessLanguage();

// One text in both languages, side by side; "{}" stands for a value filled in when it is said.
struct Text {
  // A view owns nothing: it must point at characters that outlive the Text, as string literals do.
  // A Text made from a temporary std::string would be left pointing at freed memory.
  std::string_view english;
  // Must hold as many "{}" as the English, and in the same order of meaning, because one list of
  // values serves both. Where Russian grammar wants another word order, the words move and the
  // places stay.
  std::string_view russian;
};

// `text` in `language`, each "{}" replaced by the next of `values`.
std::string Say(Language language, const Text& text,
                std::initializer_list<std::string_view> values = {});
// The same in this process's language.
std::string Say(const Text& text, std::initializer_list<std::string_view> values = {});

// Why Wine would open no file for a path, in words.
std::string Explain(wine::PathRefusal refusal);

// Every text, in one place.
namespace texts {

// The pieces of each language are adjacent literals that the compiler joins; the comma after the
// last English piece is what separates the languages, so without it both would run together and
// the Russian would be empty. The single "{}" stands between two lines with no "\n" of its own:
// its value has to end with a line break, or "Only folders that hold" would continue its last
// line. The exit statuses are written out by hand in both halves and have to be changed along with
// the program's.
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
    "  3   writing the changes failed\n"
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
    "Использование: quillbax_ptch [--non-interactive] [--prefix КАТАЛОГ | --list]\n"
    "               quillbax_ptch --help | --version\n"
    "\n"
    "Включает музыку в русском издании игры The Quillbax Show, установленной в префикс Wine.\n"
    "Находит игру по её записи App Paths в файле system.reg префикса, записывает девять байт\n"
    "в девять мест исполняемого файла игры и сообщает, чем всё закончилось. Wine запускать\n"
    "не нужно; закройте игру: запущенная игра не исправляется.\n"
    "\n"
    "Префикс — КАТАЛОГ из --prefix, иначе $WINEPREFIX. Если нет ни того, ни другого, программа\n"
    "ищет тот единственный префикс, где установлена игра, там, где программы запуска игр\n"
    "держат свои префиксы, и в каталогах, которые названы в их настройках, в таком порядке\n"
    "(~/.local/share и ~/.config означают $XDG_DATA_HOME и $XDG_CONFIG_HOME, если они заданы;\n"
    "среди библиотек Steam — и те, что перечислены в его файлах libraryfolders.vdf):\n"
    "{}"
    "Учитываются только каталоги с файлом system.reg. Префикс, где файла игры уже нет или\n"
    "он другой версии, — оставленная копия: она пропускается (и называется), если в другом\n"
    "префиксе есть копия игры. Если копии игры есть в нескольких префиксах, ни один не\n"
    "исправляется: каждый показывается с командой, которая его выбирает.\n"
    "\n"
    "Запущенная без терминала, когда доступен дисплей, программа считает, что её запустили\n"
    "с рабочего стола (так же и из сценария через setsid, из службы пользователя или\n"
    "из задания под Xvfb): тогда она спрашивает в окне, какую копию исправить, а если игры\n"
    "нет ни в одном префиксе, — где её каталог, и показывает итог в окне.\n"
    "--non-interactive это отключает.\n"
    "\n"
    "Код завершения:\n"
    "  0   игра исправлена (или уже была исправлена); --list, --help и --version\n"
    "  1   игра не установлена в префикс, или её файл занят\n"
    "  2   эта версия игры не поддерживается\n"
    "  3   не удалось записать изменения\n"
    "  64  неверные аргументы, или копии игры есть в нескольких префиксах (ничего\n"
    "      не изменено)\n"
    "\n"
    "  --prefix КАТАЛОГ   исправить игру в префиксе Wine КАТАЛОГ и больше нигде не искать\n"
    "  --list             показать все места поиска, найденные префиксы, есть ли в них\n"
    "                     игра, какой файл запустит Wine, в каком он состоянии и какой\n"
    "                     префикс выберет запуск; ничего не менять\n"
    "  --non-interactive  не показывать окон, ни о чём не спрашивать и ничего не ждать,\n"
    "                     есть дисплей или нет: сообщение и причины — в стандартный вывод\n"
    "                     и поток ошибок, код завершения — как выше\n"
    "  --help             показать эту справку и выйти\n"
    "  --version          показать версию и выйти\n"};

// Starts with a verb and has no subject, so it reads as a sentence only after a name put before
// it. The "\n" inside makes the hint about --help a line of its own.
inline constexpr Text kUsageError = {
    "takes no arguments but --non-interactive, --prefix DIR, --list, --help or --version; "
    "nothing was changed\nTry 'quillbax_ptch --help'.",
    "принимает только аргументы --non-interactive, --prefix КАТАЛОГ, --list, --help или "
    "--version; ничего не изменено\nСм. 'quillbax_ptch --help'."};

// Where the game is, said on standard error.
inline constexpr Text kFoundIn = {"the game is in the Wine prefix {} ({})",
                                  "игра найдена в префиксе Wine {} ({})"};
// The places are the prefix, the detail in brackets, and the reason. The Russian mentions the copy
// left behind in other words but keeps that order, so the same three values fit.
inline constexpr Text kLeftBehind = {"passed over {} ({}), a copy left behind: {}",
                                     "пропущен префикс {} ({}) с оставленной копией игры: {}"};
// The value is a count of two or more, as the plural wording needs. The Russian puts it in
// brackets after the noun, because a Russian noun changes its form with the number before it: with
// 2 and with 5 the word for "prefixes" differs. The closing colon leads into the choices to be
// listed after it.
inline constexpr Text kSeveral = {
    "the game is registered in {} Wine prefixes; nothing was changed.\nPick the one to patch:",
    "игра зарегистрирована в нескольких префиксах Wine ({}); ничего не изменено.\n"
    "Выберите, какой исправить:"};

// Why there is no prefix to patch.
inline constexpr Text kRelativeWinePrefix = {
    "WINEPREFIX is not an absolute path (Wine refuses it too)",
    "WINEPREFIX — не абсолютный путь (Wine его тоже не принимает)"};
// Points to --prefix because a folder named that way needs no home folder to be found.
inline constexpr Text kNoHome = {
    "no home folder to look for Wine prefixes in; name one with --prefix",
    "нет домашнего каталога, где искать префиксы Wine; укажите префикс через --prefix"};
// One place for all the prefixes: the caller joins them into a single value first, since the
// number of places in a text is fixed.
inline constexpr Text kNotFound = {
    "the game is registered in none of the Wine prefixes looked in: {}",
    "игра не зарегистрирована ни в одном из просмотренных префиксов Wine: {}"};

// --list.
inline constexpr Text kListWinePrefix = {
    "WINEPREFIX names {}: without --prefix, the game is patched there and nowhere is searched.",
    "WINEPREFIX указывает на {}: без --prefix игра исправляется там, а поиск не ведётся."};
// Takes the place of a list of places when there is no home folder to start from.
inline constexpr Text kListNoHome = {"No home folder: nowhere to search.",
                                     "Нет домашнего каталога: искать негде."};
// A heading only; the places themselves are not part of the text.
inline constexpr Text kListPlaces = {"Places looked in:", "Где искались префиксы:"};
// With the number after the colon the wording holds for any count, in both languages: "Wine
// prefixes found: 0" and "Wine prefixes found: 1" need no other noun form.
inline constexpr Text kListFound = {"Wine prefixes found: {}", "Найдено префиксов Wine: {}"};
// Counts a subset of the prefixes that kListFound counts, so its number can't be the larger of the
// two.
inline constexpr Text kListHolding = {"Prefixes that hold the game: {}", "Префиксов с игрой: {}"};
// Takes the same two values in the same order as kFoundIn: the prefix, then the detail in
// brackets.
inline constexpr Text kListTaken = {"A run without --prefix takes {} ({})",
                                    "Запуск без --prefix выберет {} ({})"};
// The counterpart of kListTaken for several copies, where a run picks none by itself. It describes
// both ways a run may go on, a question or a list on the terminal, so it has to change if either
// does.
inline constexpr Text kListWouldAsk = {
    "A run without --prefix patches none of the {} copies of the game: it asks which (from a "
    "terminal, it lists them)",
    "Запуск без --prefix не исправит ни одну из {} копий игры, а спросит, какую (из терминала — "
    "покажет их список)"};
inline constexpr Text kListNotRegistered = {"not registered: {}", "игра не зарегистрирована: {}"};
// Differs from kListNotRegistered: here the entry exists, but there is no path in it to follow, so
// the text has no place for one.
inline constexpr Text kListNoPath = {"registered, but the App Paths entry names no file",
                                     "зарегистрирована, но запись App Paths не называет файл"};
// What follows the colon comes from the registry entry and says nothing yet about a file being
// there; kListRuns and kListNoFile speak of that.
inline constexpr Text kListRegistered = {"registered: {}", "зарегистрирована: {}"};
// The brackets mark this as a remark about a value, not the value itself.
inline constexpr Text kListNotUnicode = {"(not valid Unicode)", "(не текст Unicode)"};
inline constexpr Text kListNoFile = {"no file Wine would run: {}", "Wine не запустит файл: {}"};
// May name another path than kListRegistered does: that one is the path as registered, this one
// the file Wine arrives at.
inline constexpr Text kListRuns = {"Wine runs: {}", "Wine запускает: {}"};
// One of four texts that begin with "state:", of which one fits a given file. This one says "now"
// because the obstacle may pass, as when the file is in use; the other three speak of what the
// file holds.
inline constexpr Text kListCannotPatch = {"state: cannot be patched now: {}",
                                          "состояние: сейчас исправить нельзя: {}"};
// The file could be read, but its contents are not those the patch is made for; trying again
// changes nothing, unlike with kListCannotPatch.
inline constexpr Text kListUnsupported = {"state: not a supported version of the game",
                                          "состояние: эта версия игры не поддерживается"};
inline constexpr Text kListNotPatched = {"state: not patched yet", "состояние: ещё не исправлена"};
inline constexpr Text kListPatched = {"state: already patched", "состояние: уже исправлена"};
// About the output of the list failing, not about anything the list found; the place takes the
// cause.
inline constexpr Text kListNotWritten = {"the list could not be written: {}",
                                         "не удалось вывести список: {}"};

// Why the game's registration could not be read.
inline constexpr Text kNotRegisteredThere = {
    "{}: the game is not registered there (no App Paths entry for its program)",
    "{}: игра там не зарегистрирована (нет записи App Paths для её программы)"};
// The leading "{}: " names what the message is about, as in the texts around it. Two causes share
// the wording: the whole file is no registry, or only the game's entry fails to parse.
inline constexpr Text kNotARegistry = {
    "{}: cannot be read as a Wine registry, or the game's entry does not parse",
    "{}: не читается как реестр Wine, или запись игры в нём не разбирается"};
// Covers a circle and an overlong chain together: a reader that gives up after a set number of
// links cannot tell one from the other.
inline constexpr Text kLinksInACircle = {
    "{}: the registry links on the way to the game's entry go round in a circle, or are more "
    "than Wine follows",
    "{}: ссылки реестра на пути к записи игры идут по кругу или их больше, чем проходит Wine"};
// The second value is a bare number of MiB, not of bytes, as the unit is in the text: "64" gives
// "over 64 MiB". The limit is named even where the number of links was the cause, so it must be
// passed in both cases.
inline constexpr Text kHiveTooLarge = {
    "{}: too large to be a Wine registry (over {} MiB, or too many registry links)",
    "{}: слишком большой для реестра Wine (больше {} МиБ или слишком много ссылок реестра)"};

// Why the game's file could not be opened, checked or written.
inline constexpr Text kPathNotUnicode = {"the game path is not valid Unicode text",
                                         "путь к игре — не текст в Unicode"};
// The values are the registered path, the prefix and the reason. Each language brings its own
// quotation marks, so the path is passed without any.
inline constexpr Text kPathUnresolved = {
    "the registered path \"{}\" names no file Wine would open in {}: {}",
    "зарегистрированный путь «{}» не называет файл, который Wine открыл бы в {}: {}"};
// For a path that is not to be shown. It has two places, the prefix and the reason; handing it the
// three values of kPathUnresolved would put the path where the prefix belongs.
inline constexpr Text kPathUnresolvedUnshown = {
    "the registered path names no file Wine would open in {}: {}",
    "зарегистрированный путь не называет файл, который Wine открыл бы в {}: {}"};
// This and the six refusals after it are phrases without a capital or full stop, fit to follow a
// colon, as at the end of kPathUnresolved: "names no file Wine would open in P: no Wine prefix".
inline constexpr Text kRefusedNoPrefix = {"no Wine prefix", "нет префикса Wine"};
// Fits a path such as "game.exe" or "\Games\game.exe", which depends on a current drive or folder;
// "C:\Games\game.exe" is a full one.
inline constexpr Text kRefusedNoDrive = {"not a full path with a drive letter",
                                         "это не полный путь с буквой диска"};
// Here the path does have a drive letter, but the prefix has nothing for that letter.
inline constexpr Text kRefusedMissingDrive = {"a drive the prefix does not have",
                                              "такого диска в префиксе нет"};
inline constexpr Text kRefusedNamesNoFile = {"a form of path that names no file",
                                             "путь такого вида не называет файл"};
// Means the Windows rules for names: "?" and "*" are refused there though Linux file systems allow
// them.
inline constexpr Text kRefusedInvalidCharacter = {"a character no file name may hold",
                                                  "в нём символ, недопустимый в имени файла"};
// Says the same of a path as kPathNotUnicode, but as a reason to be put into another message; that
// one stands alone.
inline constexpr Text kRefusedNotUnicode = {"text that is not valid Unicode",
                                            "это не текст в Unicode"};
// Linux file systems commonly keep "Game.exe" and "game.exe" as two files, while Windows paths
// ignore case, so one registered path can match both.
inline constexpr Text kRefusedAmbiguousCase = {
    "several files whose names differ only in case, of which Wine may run any",
    "есть несколько файлов, чьи имена различаются только регистром букв, и Wine может "
    "запустить любой из них"};
// The question in brackets is a guess offered to the player: another process than the game may
// hold the file.
inline constexpr Text kInUse = {"{}: in use by another process (is the game running?)",
                                "{}: файл занят другим процессом (игра запущена?)"};
inline constexpr Text kNotRegularFile = {"{}: not a regular file", "{}: это не обычный файл"};
// A file too short to contain every byte that is compared, so the comparison cannot be finished.
inline constexpr Text kEndsEarly = {"{}: ends before the bytes to be checked",
                                    "{}: файл кончается раньше проверяемых байтов"};
// The second value is the file's size as a plain number; the word for bytes is in the text.
inline constexpr Text kNotTheRelease = {
    "{}: {} bytes; not the program file of the game release this patch is for",
    "{}: {} байт; это не исполняемый файл того издания игры, для которого эта заплатка"};
// The same finding as kListNoPath, but said outside the list, so it has to name where the entry
// is.
inline constexpr Text kEntryNamesNoFile = {"the game's App Paths entry in {} names no file",
                                           "запись App Paths игры в {} не называет файл"};
// For a write that reports no error yet takes no bytes: there is then no system error to quote,
// and the text supplies the reason itself.
inline constexpr Text kWroteNothing = {"{}: the system wrote nothing",
                                       "{}: система ничего не записала"};

// Started from the desktop: the questions put in dialogs.
inline constexpr Text kChooseTitle = {"The Quillbax Show: which copy to patch?",
                                      "The Quillbax Show: какую копию исправить?"};
// Takes a count of two or more; the Russian keeps it in brackets for the same reason as kSeveral.
inline constexpr Text kChooseText = {
    "The game is in {} Wine prefixes. Pick the one to switch the music on in:",
    "Игра есть в нескольких префиксах Wine ({}). Выберите, в каком включить музыку:"};
inline constexpr Text kLauncherColumn = {"Launcher", "Программа запуска"};
inline constexpr Text kPrefixColumn = {"Wine prefix", "Префикс Wine"};
inline constexpr Text kCancel = {"Cancel", "Отмена"};
// Leaving the choice open is an outcome of its own: the text assures the player that no copy was
// touched.
inline constexpr Text kChoiceCancelled = {"no prefix was picked; nothing was changed",
                                          "префикс не выбран; ничего не изменено"};
inline constexpr Text kFolderTitle = {"Where is the game's Wine prefix?",
                                      "Где префикс Wine с игрой?"};

// The terminal's message.
inline constexpr Text kMessageNotShown = {"the message could not be shown on {}: {}",
                                          "не удалось показать сообщение в {}: {}"};
// The Russian is in the case that follows "в", as the first place of kMessageNotShown requires. It
// would be wrong grammar as a label or as the subject of a sentence.
inline constexpr Text kStandardOutput = {"standard output", "стандартном выводе"};
// Inflected for that same place, like kStandardOutput.
inline constexpr Text kStandardError = {"standard error", "стандартном потоке ошибок"};

// Started from the desktop: what was shown, for the session's log; the search's progress.
inline constexpr Text kShownInWindow = {"shown in a {} window: {}", "показано в окне {}: {}"};
// Given to zenity and kdialog alike as the window's title. It holds no count, because the title is
// set once, when the tool is started.
inline constexpr Text kLookingTitle = {"The Quillbax Show: looking for the game",
                                       "The Quillbax Show: поиск игры"};
// Used for the window's first text and again for each update sent to zenity, so the count stands
// after a colon, where any number fits.
inline constexpr Text kLookingWindow = {
    "Looking for the game. Wine prefixes looked into so far: {}",
    "Идёт поиск игры. Просмотрено префиксов Wine: {}"};
// The line for standard error when no progress window could be shown, or when there is no desktop
// and standard error is a terminal. It is said once per search and not updated, so its count is
// the one reached at that moment.
inline constexpr Text kLooking = {"looking for the game; Wine prefixes looked into so far: {}",
                                  "идёт поиск игры; просмотрено префиксов Wine: {}"};

// All of the above, for the checks that hold for every text.
inline constexpr const Text* kAll[] = {
    &kHelp,
    &kUsageError,
    &kFoundIn,
    &kLeftBehind,
    &kSeveral,
    &kRelativeWinePrefix,
    &kNoHome,
    &kNotFound,
    &kListWinePrefix,
    &kListNoHome,
    &kListPlaces,
    &kListFound,
    &kListHolding,
    &kListTaken,
    &kListWouldAsk,
    &kListNotRegistered,
    &kListNoPath,
    &kListRegistered,
    &kListNotUnicode,
    &kListNoFile,
    &kListRuns,
    &kListCannotPatch,
    &kListUnsupported,
    &kListNotPatched,
    &kListPatched,
    &kListNotWritten,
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
    &kChooseTitle,
    &kChooseText,
    &kLauncherColumn,
    &kPrefixColumn,
    &kCancel,
    &kChoiceCancelled,
    &kFolderTitle,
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

#endif  // QUILLBAX_LINUX_PROGRAM_TEXTS_H_
