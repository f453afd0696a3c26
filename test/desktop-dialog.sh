#!/usr/bin/env bash
# Usage: desktop-dialog.sh PROGRAM WORK_DIR
# The Linux program started as from the desktop (no controlling terminal, a display) on a
# virtual display that lets in only clients with its cookie: its message appears in a desktop
# dialog with exactly the expected title, text and button, and pressing OK (or Esc) ends it with
# the outcome's status; with no dialog tool, or none that can open a window (no display, a
# display that refuses it, a Wayland session and only xmessage), it still ends, and the message
# is on its standard output or error; a dialog killed while shown is not shown again. With the
# game in two prefixes it asks which to patch; with the game in none it asks for the folder.
# From a terminal it asks nothing, whatever the display.
set -euo pipefail
program=$(realpath "$1")
work=$(mkdir -p "$2" && cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
name=desktop-dialog
. "$here/desktop_session.sh"
require Xvfb xauth zenity xmessage xwininfo xdotool import setsid strace
rm -rf "$work"/*
# The program's own texts in English, as expected below (the locale picks their language).
export LC_ALL=C.UTF-8

# A prefix laid out as Wine lays one out, with the game registered in its system.reg or not.
. "$here/stand_in_prefix.sh"
prefix=$work/prefix
game=$prefix/drive_c/Games/Quillbax/quillbax.exe
make_prefix() { make_stand_in_prefix "$prefix" "$1"; }

# No settings service in the test session: zenity keeps its settings in memory.
export GSETTINGS_BACKEND=memory
# The display, with no window manager: a dialog tool's window alone on it.
start_display 1024x768

. "$(dirname "$0")/checks.sh"

# start_in_prefix [VAR=VALUE...]: the program in a session of its own, without a controlling
# terminal, with the prefix $prefix named.
start_in_prefix() {
  setsid env WINEPREFIX="$prefix" "$@" "$program" </dev/null >"$work/stdout" 2>"$work/stderr" &
  run=$!
}
# search [VAR=VALUE...]: the same, without WINEPREFIX, in the home $work/home.
search() {
  setsid env -u WINEPREFIX -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$work/home" "$@" \
    "$program" </dev/null >"$work/stdout" 2>"$work/stderr" &
  run=$!
}
finish_seconds=10
# window TITLE: waits for the window titled TITLE; sets `window` and `pid` (its process).
window() {
  local pattern
  pattern=$(printf '%s' "$1" | sed 's/[][\\^$.*?+(){}|]/\\&/g')
  window=$(timeout 30 xdotool search --sync --onlyvisible --name "^$pattern\$" | head -n 1) || true
  check "$1 window appears" test -n "$window"
  pid=
  [ -z "$window" ] || pid=$(xdotool getwindowpid "$window" 2>/dev/null) || true
}
# picture WINDOW FILE: saves a picture of WINDOW once it is drawn: not of one colour, and the
# same in two shots running.
picture() {
  local shot previous=
  for _ in $(seq 30); do
    import -window "$1" "$work/$2"
    shot=$(convert "$work/$2" rgb:- | md5sum)
    [ "$shot" = "$previous" ] && [ "$(convert "$work/$2" -format %k info:)" -gt 1 ] && return
    previous=$shot
  done
}
# dismiss TITLE: Esc to the window `window` titled TITLE until it goes: a window just mapped
# may not take keys yet on a busy machine.
dismiss() {
  local pattern
  pattern=$(printf '%s' "$1" | sed 's/[][\\^$.*?+(){}|]/\\&/g')
  [ -n "$window" ] || return 0
  for _ in 1 2 3 4 5; do
    xdotool windowfocus --sync "$window" key Escape 2>/dev/null || return 0
    for _ in $(seq 20); do
      xdotool search --onlyvisible --name "^$pattern\$" >/dev/null 2>&1 || return 0
      sleep 0.1
    done
  done
}
# short_lines TEXT: each line of TEXT holds 60 characters at most.
short_lines() {
  local line
  while IFS= read -r line; do
    [ "${#line}" -le 60 ] || { echo "longer than 60 characters: $line"; return 1; }
  done <<<"$1"
}
# dialog TITLE KIND TEXT KEY SHOT [REASON]: waits for the dialog, checks what zenity was asked to
# show (title, kind, text, after an empty line REASON, and button), saves a picture of it and
# answers it with KEY. The box breaks the reason into lines that fit the narrowest screens:
# each must, and joined again (by a space, but after a path's slash) they must be REASON.
dialog() {
  local title=$1 kind=$2 text=$3 key=$4 shot=$5 reason=${6-} window pid i box_reason=
  window=$(timeout 30 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1) || true
  check "$title dialog appears" test -n "$window"
  [ -n "$window" ] || return 0
  pid=$(xdotool getwindowpid "$window")
  local -a got=()
  mapfile -d '' got <"/proc/$pid/cmdline"
  if [ -n "$reason" ]; then
    for i in "${!got[@]}"; do
      [[ ${got[i]} == "--text=$text"$'\n\n'* ]] || continue
      box_reason=${got[i]#"--text=$text"$'\n\n'}
      got[i]="--text=$text"$'\n\n'"$(sed -z 's|/\n|/|g; s|\n| |g' <<<"$box_reason" | sed 's/ $//')"
    done
    check "$title dialog: the reason's lines fit the box" short_lines "$box_reason"
    text+=$'\n\n'"$reason"
  fi
  local -a want=(zenity "$kind" "--title=$title" "--text=$text" --no-markup --no-wrap --ok-label=OK)
  check "$title dialog: exactly its title, kind, text and one OK" test "${got[*]}" = "${want[*]}"
  [ "${got[*]}" = "${want[*]}" ] || printf '  got:  %s\n  want: %s\n' "${got[*]}" "${want[*]}"
  picture "$window" "$shot"
  xdotool windowfocus --sync "$window" key "$key"
}

make_prefix registered
start_in_prefix
dialog Information --info "$success_text" Return desktop-success.png
finish
check "OK ends it with status 0" test "$ended" = 0
check "the game was patched" patched "$game"
check "nothing on standard output: the message was in the dialog" test ! -s "$work/stdout"

make_prefix unregistered
start_in_prefix
# The error box: the game's message, an empty line, then why, as the terminal's reason line.
dialog Error --error "$not_installed_text" Escape desktop-error.png \
  "$prefix/system.reg: the game is not registered there (no App Paths entry for its program)"
finish
check "Esc ends it with status 1" test "$ended" = 1
check "the reason is on standard error" grep -q "^quillbax_ptch: .*system.reg: the game is not registered" "$work/stderr"

make_prefix registered
start_in_prefix PATH=/nonexistent
finish
check "no dialog tool: it still ends, status 0" test "$ended" = 0
check "no dialog tool: the message is on standard output" grep -qF "*** Подключена Музыка в Игре ***" "$work/stdout"
check "no dialog tool: the game was patched" patched "$game"

make_prefix unregistered
start_in_prefix DISPLAY=:4711 WAYLAND_DISPLAY=wayland-nowhere
finish
check "no display reachable: it still ends, status 1" test "$ended" = 1
check "no display reachable: the message is on standard error" grep -qF "Не установлена на вашем компьютере" "$work/stderr"

make_prefix registered
start_in_prefix XAUTHORITY="$work/wrong-xauthority"
finish
check "a display that refuses us: it still ends, status 0" test "$ended" = 0
check "a display that refuses us: the message is on standard output" \
  grep -qF "*** Подключена Музыка в Игре ***" "$work/stdout"

# A Wayland session (a socket that takes connections) and no X server, with xmessage only.
mkdir -p "$work/bin" "$work/run"
ln -sf "$(command -v xmessage)" "$work/bin/xmessage"
rm -f "$work/wayland-ready"
mkfifo "$work/wayland-ready"
/usr/bin/python3 -c '
import socket, sys, time
s = socket.socket(socket.AF_UNIX); s.bind(sys.argv[1]); s.listen(8)
print("listening", flush=True); time.sleep(600)' "$work/run/wayland-test" >"$work/wayland-ready" &
wayland=$!
pids+=("$wayland")
listening=
read -r -t 20 listening <"$work/wayland-ready" || true
check "the Wayland socket takes connections" test "$listening" = listening
make_prefix unregistered
start_in_prefix DISPLAY= WAYLAND_DISPLAY=wayland-test XDG_RUNTIME_DIR="$work/run" PATH="$work/bin"
finish
kill $wayland 2>/dev/null || true
check "Wayland and only xmessage: it still ends, status 1" test "$ended" = 1
check "Wayland and only xmessage: the message is on standard error" \
  grep -qF "Не установлена на вашем компьютере" "$work/stderr"

# The message's dialog killed while shown: no second copy of it from another tool.
make_prefix registered
start_in_prefix
window Information
[ -z "$pid" ] || kill "$pid"
finish
check "dialog killed: it ends with the outcome's status, 0" test "$ended" = 0
check "dialog killed: no other tool shows the message again" \
  test -z "$(xdotool search --onlyvisible --name '^Information$' 2>/dev/null)"
check "dialog killed: nor does the terminal's" test ! -s "$work/stdout"

# The game in two prefixes that the search finds: ~/.wine and a winetricks prefix.
home=$work/home

two_copies
search
window "$choose_title"
if [ -n "$pid" ]; then
  mapfile -d '' got <"/proc/$pid/cmdline"
  check "the choice lists both prefixes with their launchers" \
    test "${got[*]: -6}" = "1 Wine $home/.wine 2 winetricks $home/.local/share/wineprefixes/Квилл"
  picture "$window" desktop-choice.png
  # A plain list: the row highlighted is the row picked. Down, then Enter.
  xdotool windowfocus --sync "$window" key --delay 150 Down Return
fi
dialog Information --info "$success_text" Return desktop-chosen.png
finish
check "second picked: status 0" test "$ended" = 0
check "second picked: the second copy is patched" patched "$second"
check "second picked: the first is not" fails patched "$first"
check "second picked: standard error names it" grep -qF "Wine prefix $home/.local/share/wineprefixes/Квилл (winetricks)" "$work/stderr"

two_copies
search
window "$choose_title"
dismiss "$choose_title"
finish
check "choice cancelled: status 64" test "$ended" = 64
check "choice cancelled: nothing patched" eval '! patched "$first" && ! patched "$second"'
check "choice cancelled: standard error says so" grep -qF "no prefix was picked" "$work/stderr"

# A zenity that notes how it was started and what it was asked, then is closed: the question in
# the locale's language, and the tool with default signal dispositions and an empty mask. Its
# status is read by the shell itself: a child started to read it could see the shell's mask of
# that moment (dash blocks every signal around vfork).
mkdir -p "$work/stub"
cat >"$work/stub/zenity" <<STUB
#!/bin/sh
# Read by the shell itself: a command it forks would see it mid-fork, its signals all blocked.
while read -r line; do
  case \$line in SigIgn:*|SigBlk:*) echo "\$line" ;; esac
done </proc/\$\$/status >"$work/stub-signals"
printf '%s\n' "\$@" >"$work/stub-arguments"
exit 1
STUB
chmod +x "$work/stub/zenity"
two_copies
search LC_ALL= LANG=C.UTF-8 LC_MESSAGES=ru_RU.UTF-8 PATH="$work/stub"
finish
check "Russian locale: the question in Russian" \
  grep -qxF -- "--title=The Quillbax Show: в какой копии включить музыку?" "$work/stub-arguments"
check "Russian locale: closed, status 64" test "$ended" = 64
check "Russian locale: standard error says so in Russian" \
  grep -qF "префикс не выбран; ничего не изменено" "$work/stderr"
# Signals 32 and 33 are the C library's own: glibc's posix_spawn leaves them ignored, and every
# program linked with glibc takes them over as it starts.
default_signals() {
  local ignored blocked
  ignored=$(awk '$1 == "SigIgn:" {print $2}' "$work/stub-signals")
  blocked=$(awk '$1 == "SigBlk:" {print $2}' "$work/stub-signals")
  [ -n "$ignored" ] && [ -n "$blocked" ] &&
    (( (16#$ignored & ~16#180000000) == 0 && 16#$blocked == 0 ))
}
check "the dialog tool starts with no signal ignored and none blocked" default_signals

# A zenity that notes each thing it is asked and is closed at once, as a player closes it.
mkdir -p "$work/noting"
cat >"$work/noting/zenity" <<STUB
#!/bin/sh
printf '%s\n' "\$@" ---- >>"$work/asked"
exit 1
STUB
chmod +x "$work/noting/zenity"
asked() { grep -qxF -- "$1" "$work/asked"; }
# search_piped ARGUMENTS...: as search, with a pipe that nobody writes to as standard input, as
# some desktops start programs (Plasma 5's KIO, a launcher's sideloaded app).
search_piped() {
  setsid env -u WINEPREFIX -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$work/home" \
    PATH="$work/noting" "$program" "$@" < <(sleep 60 2>/dev/null) >"$work/stdout" 2>"$work/stderr" &
  run=$!
}

two_copies
rm -f "$work/asked"
search_piped
finish
check "a pipe as standard input, no terminal: it still asks which copy" \
  asked "--title=$choose_title"
check "a pipe as standard input: closed, status 64, nothing patched" \
  eval 'test "$ended" = 64 && ! patched "$first" && ! patched "$second"'

two_copies
rm -f "$work/asked"
search_piped --non-interactive
finish
check "--non-interactive: no dialog at all" test ! -e "$work/asked"
check "--non-interactive: status 64, nothing patched" \
  eval 'test "$ended" = 64 && ! patched "$first" && ! patched "$second"'
check "--non-interactive: each copy listed with the command that picks it" \
  eval 'test "$(grep -c "^  $program --prefix " "$work/stderr")" = 2'

rm -rf "$home"
mkdir -p "$home"
rm -f "$work/asked"
search_piped --non-interactive
finish
check "--non-interactive, no copy: no folder chooser, the message on standard error, status 1" \
  eval 'test ! -e "$work/asked" && test "$ended" = 1 && grep -qF "Не установлена" "$work/stderr"'

# From a terminal nothing is asked, whatever the display: the program runs with the terminal as
# its controlling terminal, the display above reachable (the runs above asked on it), and gets
# the terminal's answers.
from_terminal() {
  rm -f "$work/asked"
  env -u WINEPREFIX -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$work/home" PATH="$work/noting" \
    /usr/bin/python3 "$here/terminal_run.py" terminal "$program" >"$work/terminal-report" 2>&1
}
reported() { grep -qxF -- "$1" "$work/terminal-report"; }
two_copies
from_terminal
check "from a terminal, two copies: no dialog tool started" test ! -e "$work/asked"
check "from a terminal, two copies: no wait, status 64" \
  test "$(head -n 2 "$work/terminal-report")" = "did not wait for Enter"$'\n'"status 64"
check "from a terminal, two copies: each listed with the command that picks it" \
  test "$(grep -c "^  $program --prefix " "$work/terminal-report")" = 2
check "from a terminal, two copies: nothing patched" \
  eval '! patched "$first" && ! patched "$second"'
check "from a terminal, a quick search: nothing said of it" fails grep -q "looking for the game" "$work/terminal-report"
# A slow search from a terminal (strace delays each game file's lease by 1.5 s, as a slow card
# would delay its reading): one line on standard error with the count so far, and no window.
two_copies
rm -f "$work/asked"
env -u WINEPREFIX -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$work/home" PATH="$work/noting" \
  /usr/bin/python3 "$here/terminal_run.py" terminal "$(command -v strace)" -o /dev/null \
  -e trace=fcntl -e inject=fcntl:delay_enter=1500000 "$program" >"$work/terminal-report" 2>&1
check "from a terminal, a slow search: one line says it is looking, with the count so far" \
  test "$(grep -c "^quillbax_ptch: looking for the game; Wine prefixes looked into so far: 1" "$work/terminal-report")" = 1
check "from a terminal, a slow search: no window, the copies listed" eval \
  'test ! -e "$work/asked" && test "$(grep -c "^  $program --prefix " "$work/terminal-report")" = 2'
# The same slow look in --list, its report into a file: the line on the terminal as in a run,
# standard output the report alone.
env -u WINEPREFIX -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$work/home" PATH="$work/noting" \
  /usr/bin/python3 "$here/terminal_run.py" stdout-to-file "$(command -v strace)" -o /dev/null \
  -e trace=fcntl -e inject=fcntl:delay_enter=1500000 "$program" --list >"$work/terminal-report" 2>&1
sed -n '/^== terminal$/,/^== file$/p' "$work/terminal-report" >"$work/list-terminal"
sed -n '/^== file$/,$p' "$work/terminal-report" >"$work/list-file"
check "--list from a terminal, a slow look: ended with status 0" reported "status 0"
check "--list from a terminal, a slow look: one line on the terminal says it is looking" \
  test "$(grep -c "^quillbax_ptch: looking for the game; Wine prefixes looked into so far: 1" "$work/list-terminal")" = 1
check "--list from a terminal, a slow look: standard output the report, and not that line" eval \
  'grep -qx "Wine prefixes found: 2" "$work/list-file" && ! grep -q "looking for the game" "$work/list-file"'
rm -rf "$home"
mkdir -p "$home"
from_terminal
check "from a terminal, no copy: no folder chooser" test ! -e "$work/asked"
check "from a terminal, no copy: the message on the terminal, Enter waited for, status 1" eval \
  'reported "waited for Enter" && reported "status 1" && reported "Не установлена на вашем компьютере"'

# An old install whose game file is gone stands in no copy's way: nothing to choose, the copy
# patched and its outcome shown, the one left behind named on standard error.
two_copies
rm -f "$first" "$work/asked"
search PATH="$work/noting"
finish
check "a copy left behind: no choice asked" fails asked "--title=$choose_title"
check "a copy left behind: the other copy's outcome shown" asked "--info"
check "a copy left behind: the copy patched, status 0" \
  eval 'test "$ended" = 0 && patched "$second"'
check "a copy left behind: named on standard error" \
  grep -qF "passed over $home/.wine (Wine), a copy left behind" "$work/stderr"

# xmessage asks with one button per prefix.
two_copies
search PATH="$work/bin"
window "$choose_title"
if [ -n "$window" ]; then
  # xmessage's buttons are its windows' last children, in order: 1, 2, Cancel.
  button=$(xwininfo -tree -id "$window" | awk '/^ +0x[0-9a-f]+ .*: \(\) +[0-9]+x[0-9]+\+/ {print $1}' | tail -n 2 | head -n 1)
  check "xmessage shows a button for the second prefix" test -n "$button"
  [ -z "$button" ] || xdotool mousemove --window "$button" 5 5 click 1
fi
window Information
[ -z "$window" ] || xdotool windowfocus --sync "$window" key Return
finish
check "xmessage, second picked: status 0" test "$ended" = 0
check "xmessage, second picked: the second copy is patched" patched "$second"
check "xmessage, second picked: the first is not" fails patched "$first"

# The game in no prefix the search knows: the player is asked where it is.
rm -rf "$home"
mkdir -p "$home"
elsewhere="$work/Мои игры/Квилл"
make_stand_in_prefix "$elsewhere" registered
# The chooser opens in the home folder; the prefix is that very folder here, so OK picks it.
search HOME="$elsewhere"
window "$folder_title"
[ -z "$window" ] || xdotool windowfocus --sync "$window" key Return
dialog Information --info "$success_text" Return desktop-folder.png
finish
check "folder picked: status 0" test "$ended" = 0
check "folder picked: the game there is patched" patched "$stand_in_game"

make_stand_in_prefix "$elsewhere" registered
search
window "$folder_title"
dismiss "$folder_title"
# The box gives the steps a player at the desktop can take; the session's log, the commands.
dialog Error --error "$not_installed_text" Return desktop-folder-cancelled.png \
  "no Wine prefix was found where launchers keep theirs. To switch the music on, start this program again and pick the folder of the game's Wine prefix: the folder that holds drive_c and system.reg."
finish
check "folder chooser cancelled: the not-installed message, status 1" test "$ended" = 1
check "folder chooser cancelled: standard error names the commands" \
  eval 'grep -qF "Where it looked: $program --list" "$work/stderr" &&
    grep -qF "name it: $program --prefix DIR" "$work/stderr"'
check "folder chooser cancelled: nothing patched" fails patched "$stand_in_game"

# The folder a chooser answers with may be the game's folder, drive_c, the game's file or a link
# to its folder: the prefix above it, as the kernel resolves it, is patched. A folder in no
# prefix, named so or with ".." out of the prefix, gets the error box saying it is none. A
# stand-in kdialog (of a version whose chooser returns a folder) answers with each in turn.
mkdir -p "$work/kde"
cat >"$work/kde/kdialog" <<STUB
#!/bin/sh
printf '%s\n' "\$@" ---- >>"$work/kde-asked"
case " \$* " in
  *" --version "*) echo "kdialog 25.04.0" ;;
  *" --getexistingdirectory "*) /bin/cat "$work/kde-folder" ;;
esac
exit 0
STUB
chmod +x "$work/kde/kdialog"
rm -rf "$home"
mkdir -p "$home"
ln -sfn "$(dirname "$stand_in_game")" "$work/game-link"
for picked in "$(dirname "$stand_in_game")" "$elsewhere/drive_c" "$stand_in_game" \
  "$work/game-link" "$work" "$elsewhere/.."; do
  make_stand_in_prefix "$elsewhere" registered
  printf '%s\n' "$picked" >"$work/kde-folder"
  rm -f "$work/kde-asked"
  search PATH="$work/kde"
  finish
  case $picked in
    "$work") named="a folder in no prefix" ;;
    "$elsewhere/..") named="the prefix's folder/.." ;;
    "$work/game-link") named="a link to the game's folder" ;;
    *) named=${picked#"$elsewhere"/} ;;
  esac
  if [ "$picked" = "$work" ] || [ "$picked" = "$elsewhere/.." ]; then
    check "folder chooser: $named picked: an error box says it is no prefix, status 1" \
      eval 'test "$ended" = 1 && ! patched "$stand_in_game" &&
        sed -z "s|/\n|/|g; s|\n| |g" "$work/kde-asked" |
          grep -qF "$(realpath "$picked") is not a Wine prefix, nor a folder inside one"'
  else
    check "folder chooser: $named picked: the prefix above it is patched, status 0" \
      eval 'test "$ended" = 0 && patched "$stand_in_game"'
  fi
done

echo "pictures: $work/desktop-success.png $work/desktop-error.png $work/desktop-choice.png"
checks_done
