#!/usr/bin/env bash
# Usage: desktop-tools.sh TOOL PROGRAM WORK_DIR [CHROOT]
# The Linux program started as from the desktop, with one real dialog tool, TOOL (zenity or
# kdialog), as the desktop's only one: this machine's own, or, with CHROOT, the one installed
# there (test/desktop-chroot.sh makes a Debian 13 one). On a virtual display with a window
# manager, each case is driven by keys as a player drives it and reads back what the player saw
# (the window's title from the X server, the tool's text from its command line, a picture of
# it) and which copy was patched: the outcome of one copy, an error and its reason, the choice
# between two copies (the row highlighted by the arrow keys is the one patched; Cancel), the
# folder chooser (a pick; Cancel; not offered by kdialog on Qt 5 outside Plasma), a display
# that refuses the session, and the progress window of a slow search. Exits 77 (skipped) where
# CHROOT is named and not there, or is there and this is not root.
set -euo pipefail
tool=$1
program=$(realpath "$2")
work=$(mkdir -p "$3" && cd "$3" && pwd)
root=${4-}
here=$(cd "$(dirname "$0")" && pwd)
name=desktop-tools
. "$here/desktop_session.sh"
if [ -n "$root" ]; then
  [ -f "$root/.complete" ] || { echo "$name: no chroot in $root (desktop-chroot.sh could not make one); skipped"; exit 77; }
  [ "$(id -u)" = 0 ] || { echo "$name: needs root for the chroot; skipped"; exit 77; }
  # The chroot's mounts in a mount namespace of this run's own.
  in_own_mount_namespace "$@"
fi
require Xvfb xauth openbox dbus-daemon xdotool import convert setsid strace
fresh_session
tool_on_path
start_session 1024x768
tool_version

. "$here/checks.sh"
. "$here/stand_in_prefix.sh"

home=$work/home
# window TITLE: `find_window`, and the check that the window came.
window() {
  find_window "$1"
  check "$1: the window appears, titled so" test -n "$window"
}
# picture FILE: a picture of `window` once it is drawn (the same in two shots running).
picture() {
  local shot previous=
  for _ in $(seq 30); do
    # Bounded: import can wait for good on a window that goes while it reads it.
    timeout 10 import -window "$window" "$work/$1" 2>/dev/null || return 0
    shot=$(convert "$work/$1" rgb:- | md5sum)
    [ "$shot" = "$previous" ] && return
    previous=$shot
    sleep 0.1
  done
}
# asked_text TEXT: the tool was given TEXT whole, as one argument.
asked_text() {
  [[ $'\n'$asked$'\n' == *$'\n'"$1"$'\n'* || $'\n'$asked$'\n' == *$'\n'"--text=$1"$'\n'* ]]
}
one_copy() {
  rm -rf "$home"
  make_stand_in_prefix "$home/.wine" "$1"
  first=$stand_in_game
}

# The outcome of one copy: the information box with the game's lines as written.
one_copy registered
start
window Information
check "success: the title the player sees" test "${seen_title% — KDialog}" = Information
check "success: the game's lines, whole" asked_text "$success_text"
[ "$tool" = zenity ] && check "success: zenity keeps the lines as written (--no-wrap)" asked_text --no-wrap
picture success.png
keys Return
finish
check "success: OK ends it, status 0, the copy patched" eval 'test "$ended" = 0 && patched "$first"'
check "success: nothing on standard output" test ! -s "$work/stdout"
check "success: the session's log says what was shown" said "shown in a $tool window: Information"

# A session whose locale was never generated here (a Russian LANG on a system set up in
# English): the window shows all the same, its texts whole.
# A program under an emulator (the aarch64 build under QEMU) reads its C library's locales, not
# this system's, and cannot tell; it is not asked.
if [ -n "${QUILLBAX_EMULATED-}" ]; then
  echo "skipped: a locale not generated (the program runs under an emulator)"
elif ! locale -a 2>/dev/null | grep -qi '^ru_UA'; then
  one_copy registered
  start LC_ALL= LANG=ru_UA.UTF-8
  window Information
  check "a locale not generated: the game's lines, whole" asked_text "$success_text"
  keys Return
  finish
  check "a locale not generated: OK ends it, status 0, the copy patched" \
    eval 'test "$ended" = 0 && patched "$first"'
fi

# An error and its reason: the prefix named is not the game's.
one_copy unregistered
start WINEPREFIX="$home/.wine"
window Error
check "error: the title the player sees" test "${seen_title% — KDialog}" = Error
check "error: the not-installed message" asked_text "$not_installed_text"
# The reason in lines that fit the narrowest screens: joined again (by a space, but after a
# path's slash), the terminal's (the here-string ends the message with a line feed).
joined() { sed -z 's|/\n|/|g; s|\n| |g' <<<"$1"; }
check "error: the box shows the reason after an empty line" eval '[[ $(joined "$asked") == *"$(joined "$not_installed_text") $home/.wine/system.reg: the game is not registered there (no App Paths entry for its program)"* ]]'
picture error.png
keys Return
finish
check "error: status 1" test "$ended" = 1
check "error: the reason on standard error" grep -q "^quillbax_ptch: .*system.reg: the game is not registered" "$work/stderr"
check "error: the session's log says what was shown" said "shown in a $tool window: Error"

# The choice, by the keyboard alone: Down to the second row, then OK (zenity: Tab to it past
# Cancel, as a radio list's mark stays where it was when only the highlight moves; kdialog:
# Enter, its default button).
two_copies
start
window "$choose_title"
check "choice: both copies offered" eval 'asked_text "$home/.wine" || asked_text "Wine: $home/.wine"'
picture choice.png
keys Down
picture choice-second.png
if [ "$tool" = zenity ]; then keys Tab Tab Return; else keys Return; fi
window Information
keys Return
finish
check "choice, Down and OK: status 0" test "$ended" = 0
check "choice, Down and OK: the second copy, the one highlighted, is patched" patched "$second"
check "choice, Down and OK: the first is not" fails patched "$first"
check "a quick search: no progress shown" fails said "looking for the game"

two_copies
start
window "$choose_title"
picture choice-cancel.png
keys Escape
finish
check "choice cancelled: status 64, nothing patched" \
  eval 'test "$ended" = 64 && ! patched "$first" && ! patched "$second"'
check "choice cancelled: standard error says so" said "no prefix was picked"

# The folder chooser, where no copy is found: it starts in the home folder, here the prefix.
elsewhere="$work/Мои игры/Квилл"
make_stand_in_prefix "$elsewhere" registered
if [ "$tool" = kdialog ] && [ "${version#kdialog }" \< 24 ]; then
  # kdialog on Qt 5 outside Plasma: its chooser cannot return a folder, so none is offered.
  rm -rf "$home"
  mkdir -p "$home"
  start
  window Error
  check "kdialog on Qt 5 outside Plasma: no folder chooser, the not-installed message" \
    asked_text "$not_installed_text"
  keys Return
  finish
  check "kdialog on Qt 5 outside Plasma: status 1, nothing patched" \
    eval 'test "$ended" = 1 && ! patched "$stand_in_game"'
  # Under Plasma (its session's variables; Plasma's platform theme installed) the same kdialog
  # shows Plasma's file dialog, which returns the folder: there it is asked.
  home_was=$home
  home=$elsewhere
  start XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true KDE_SESSION_VERSION=5
  window "$folder_title"
  picture folder-plasma.png
  keys Return
  window Information
  keys Return
  finish
  home=$home_was
  check "kdialog on Qt 5 under Plasma: the folder picked is patched, status 0" \
    eval 'test "$ended" = 0 && patched "$stand_in_game"'
else
  home_was=$home
  home=$elsewhere
  start
  window "$folder_title"
  picture folder.png
  keys Return
  window Information
  keys Return
  finish
  home=$home_was
  check "folder picked: status 0, the game there patched" \
    eval 'test "$ended" = 0 && patched "$stand_in_game"'
  make_stand_in_prefix "$elsewhere" registered
  rm -rf "$home"
  mkdir -p "$home"
  start
  window "$folder_title"
  picture folder-cancel.png
  keys Escape
  window Error
  keys Return
  finish
  check "folder chooser cancelled: the not-installed message, status 1, nothing patched" \
    eval 'test "$ended" = 1 && ! patched "$stand_in_game"'
fi

# A display that refuses the session (another cookie): the tool says so, and the terminal's
# answers go to the streams.
one_copy registered
start XAUTHORITY="$work/wrong-xauthority"
finish
check "refused display, one copy: status 0, patched, the message on standard output" \
  eval 'test "$ended" = 0 && patched "$first" && grep -qF "*** Подключена Музыка в Игре ***" "$work/stdout"'
two_copies
start XAUTHORITY="$work/wrong-xauthority"
finish
check "refused display, two copies: status 64, nothing patched" \
  eval 'test "$ended" = 64 && ! patched "$first" && ! patched "$second"'
check "refused display, two copies: each listed with the command that picks it" \
  test "$(grep -c '^  [^ ]*quillbax_ptch --prefix ' "$work/stderr")" = 2
check "refused display, two copies: not taken for a choice cancelled" fails said "no prefix was picked"

# A slow search: looking into each prefix takes 3 s (strace delays the lease the program
# takes on each game file, as a slow card would delay its reading), so the progress window is
# up after the first, long enough to be read on a busy machine, and gone once the choice is
# there.
slowly=("$(command -v strace)" -o /dev/null -e trace=fcntl -e inject=fcntl:delay_enter=3000000)
two_copies
start -- "${slowly[@]}"
window "$progress_title"
check "slow search: the progress window tells it is looking" \
  eval 'asked_text --progress || asked_text --progressbar'
picture progress.png
window "$choose_title"
check "slow search: the progress window is closed before the question" \
  test -z "$(xdotool search --onlyvisible --name "^$progress_title" 2>/dev/null)"
keys Escape
finish
check "slow search: the choice cancelled, status 64" test "$ended" = 64
two_copies
args=(--non-interactive)
start -- "${slowly[@]}"
appeared=$(timeout 5 xdotool search --sync --onlyvisible --name "^$progress_title" 2>/dev/null) || true
finish
args=()
check "slow search, --non-interactive: no progress window" test -z "$appeared"
check "slow search, --non-interactive: status 64, each copy listed" \
  eval 'test "$ended" = 64 && test "$(grep -c "^  [^ ]*quillbax_ptch --prefix " "$work/stderr")" = 2'

# A slow search ended by a signal while its progress window is up (the session's end, kill,
# Ctrl-C): the program ends by that signal and its window with it, no process of the tool's
# (nor any it started, such as kdialog's helper) left, no window of it mapped. Each prefix takes
# 3 s here, so the window is still up when the signal comes; strace -D leaves the program the
# process started (the signal goes to it, not to strace), and env gives it SIGINT as a terminal
# would, where a background job of a script has it ignored.
descendants() {
  local child
  for child in $(pgrep -P "$1"); do echo "$child"; descendants "$child"; done
}
# gone PID...: each ends (or is a zombie) within ten seconds.
gone() {
  local pid state
  for pid in "$@"; do
    for _ in $(seq 200); do
      state=$(sed -n 's/^State:\t\(.\).*/\1/p' "/proc/$pid/status" 2>/dev/null) || true
      [ -z "$state" ] || [ "$state" = Z ] && continue 2
      sleep 0.05
    done
    echo "still running: $(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null) (process $pid)"
    return 1
  done
}
# unmapped: no window titled as the progress window is mapped, within ten seconds.
unmapped() {
  for _ in $(seq 50); do
    [ -z "$(xdotool search --onlyvisible --name "^$progress_title" 2>/dev/null)" ] && return 0
    sleep 0.2
  done
  return 1
}
slower=("$(command -v env)" --default-signal=INT "$(command -v strace)" -D -o /dev/null
  -e trace=fcntl -e inject=fcntl:delay_enter=3000000)
for ending in TERM INT HUP; do
  two_copies
  start -- "${slower[@]}"
  window "$progress_title"
  # The tool's processes: the program's children and theirs, and whichever shows the window
  # (kdialog's helper, outside the program's descendants) with its own.
  tool_processes=$(descendants "$run")
  shown_by=$(xdotool getwindowpid "$window" 2>/dev/null) || true
  [ -z "$shown_by" ] || tool_processes+=" $shown_by $(descendants "$shown_by")"
  check "SIG$ending during a slow search: the progress window still up as it comes" \
    test -n "$(xdotool search --onlyvisible --name "^$progress_title" 2>/dev/null)"
  check "SIG$ending during a slow search: the tool's processes known" test -n "$tool_processes"
  kill -s "$ending" "$run"
  finish 2>/dev/null  # without bash's word on a job ended by SIGHUP
  check "SIG$ending during a slow search: the program ends by it" \
    test "$ended" = $((128 + $(kill -l "$ending")))
  # shellcheck disable=SC2086
  check "SIG$ending during a slow search: no process of the tool left" gone $tool_processes
  check "SIG$ending during a slow search: no window of it mapped" unmapped
done
# SIGKILL cannot be caught: zenity's window ends as its input does, which ends with the program.
if [ "$tool" = zenity ]; then
  two_copies
  start -- "${slower[@]}"
  window "$progress_title"
  tool_processes=$(descendants "$run")
  kill -s KILL "$run"
  finish 2>/dev/null
  check "SIGKILL during a slow search: the program ends by it" test "$ended" = 137
  # shellcheck disable=SC2086
  check "SIGKILL during a slow search: zenity ends as its input does" gone $tool_processes
  check "SIGKILL during a slow search: no window of it mapped" unmapped
fi

echo "pictures: $work/*.png"
checks_done
