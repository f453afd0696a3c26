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
if [ -n "$root" ]; then
  [ -f "$root/.complete" ] || { echo "$name: no chroot in $root (desktop-chroot.sh could not make one); skipped"; exit 77; }
  [ "$(id -u)" = 0 ] || { echo "$name: needs root for the chroot; skipped"; exit 77; }
  # The chroot's mounts in a mount namespace of this run's own: gone with it, whoever else uses
  # the chroot meanwhile.
  if [ -z "${QUILLBAX_DESKTOP_NAMESPACE-}" ]; then
    QUILLBAX_DESKTOP_NAMESPACE=1 exec unshare --mount --propagation private "$0" "$@"
  fi
fi
for needed in Xvfb xauth openbox dbus-daemon xdotool import convert setsid strace; do
  command -v "$needed" >/dev/null || { echo "$name: $needed is missing (tools/install-deps)"; exit 1; }
done
rm -rf "${work:?}"/*
export LC_ALL=C.UTF-8 GSETTINGS_BACKEND=memory
unset WAYLAND_DISPLAY XDG_CURRENT_DESKTOP KDE_FULL_SESSION KDE_SESSION_VERSION

pids=()
mounted=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
}
trap cleanup EXIT

# The tool, alone on the program's PATH: this machine's, or the chroot's run in the chroot,
# where this work folder is at the same path (the cookie, the home, the folders picked).
mkdir -p "$work/bin" "$work/run"
chmod 700 "$work/run"
# kdialog starts its progress window's helper by PATH, as it is installed beside it.
helpers=()
[ "$tool" = kdialog ] && helpers=(kdialog_progress_helper)
if [ -z "$root" ]; then
  for program_file in "$tool" "${helpers[@]}"; do
    ln -s "$(command -v "$program_file")" "$work/bin/$program_file"
  done
  version_of() { "$tool" --version 2>/dev/null | head -n 1; }
else
  for point in proc dev dev/pts; do
    case $point in
      proc) mount -t proc proc "$root/proc" ;;
      *) mount --bind "/$point" "$root/$point" ;;
    esac
    mounted+=("$root/$point")
  done
  mkdir -p "$root$work"
  mount --bind "$work" "$root$work"
  mounted+=("$root$work")
  # Inside, the tool finds its own programs where the chroot has them.
  printf '#!/bin/sh\nexec %q %q /usr/bin/env PATH=/usr/bin:/bin /usr/bin/%s "$@"\n' \
    "$(command -v chroot)" "$root" "$tool" >"$work/bin/$tool"
  chmod +x "$work/bin/$tool"
fi

# The display: it lets in only clients with its cookie, as a display manager's does.
secret=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
xauth -q -f "$work/server-xauthority" add :0 MIT-MAGIC-COOKIE-1 "$secret" 2>/dev/null
mkfifo "$work/display"
Xvfb -displayfd 3 -auth "$work/server-xauthority" -screen 0 1024x768x24 -nolisten tcp </dev/null \
  >"$work/xvfb.log" 2>&1 3>"$work/display" &
pids+=($!)
read -r -t 20 display <"$work/display" || { echo "$name: Xvfb did not start"; exit 1; }
export DISPLAY=:$display XAUTHORITY=$work/xauthority XDG_RUNTIME_DIR=$work/run
xauth -q -f "$work/xauthority" add ":$display" MIT-MAGIC-COOKIE-1 "$secret" 2>/dev/null
xauth -q -f "$work/wrong-xauthority" add ":$display" MIT-MAGIC-COOKIE-1 \
  00112233445566778899aabbccddeeff 2>/dev/null
openbox >"$work/openbox.log" 2>&1 &
pids+=($!)
dbus-daemon --session --nofork --address="unix:path=$work/run/bus" >"$work/dbus.log" 2>&1 &
pids+=($!)
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/run/bus
for _ in $(seq 100); do [ -S "$work/run/bus" ] && break; sleep 0.05; done
[ -n "$root" ] && version_of() { "$work/bin/$tool" --version 2>/dev/null | head -n 1; }
version=$(version_of)
echo "   ($tool: ${version:-no version said}${root:+, in $root})"

. "$here/checks.sh"
. "$here/stand_in_prefix.sh"
host=$(sed -n 's/^QUILLBAX_PUBLISHER_HOST:STRING=//p' "$(dirname "$program")/CMakeCache.txt")
success_text="Игра: The Quillbax Show (Квилл Шоу)
*** Подключена Музыка в Игре ***
Приятной Вам Игры!

Обновления для игр ищите на
$host"
not_installed_text="Игра: The Quillbax Show (Квилл Шоу)
Не установлена на вашем компьютере"
choose_title="The Quillbax Show: which copy to patch?"
folder_title="Where is the game's Wine prefix? Pick the folder that holds drive_c and system.reg (Ctrl+H shows hidden folders such as .wine)"
progress_title="The Quillbax Show: looking for the game"
patched() { [ "$(dd if="$1" bs=1 skip=1206701 count=9 status=none)" = ":/QUILL/M" ]; }

home=$work/home
# start [VAR=VALUE...] [-- WRAPPER...]: the program (with the arguments in `args`) in a session
# of its own, without a controlling terminal, with only the tool on its PATH.
args=()
start() {
  local -a wrapper=()
  local -a vars=()
  while [ $# -gt 0 ]; do
    if [ "$1" = -- ]; then shift; wrapper=("$@"); break; fi
    vars+=("$1")
    shift
  done
  setsid env -u WINEPREFIX -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home" PATH="$work/bin" \
    "${vars[@]}" "${wrapper[@]}" "$program" "${args[@]}" </dev/null >"$work/stdout" 2>"$work/stderr" &
  run=$!
}
finish() {  # sets `ended` to the exit status, or "still running" after twenty seconds
  ended="still running"
  for _ in $(seq 400); do
    if ! kill -0 "$run" 2>/dev/null; then
      ended=0
      wait "$run" || ended=$?
      return
    fi
    sleep 0.05
  done
  kill "$run" 2>/dev/null || true
}
# window TITLE: waits (up to 30 s) for the window titled TITLE (kdialog on Qt 5 may add
# " — KDialog"); sets `window`, `seen_title` (as the X server has it) and `asked` (the tool's
# arguments, one a line).
window() {
  local pattern pid
  pattern=$(printf '%s' "$1" | sed 's/[][\\^$.*?+(){}|]/\\&/g')
  # Searched again and again rather than with --sync, which gives up when another window goes
  # while it looks (the progress window closing as the question opens).
  window=
  for _ in $(seq 150); do
    window=$(xdotool search --onlyvisible --name "^$pattern( — KDialog)?\$" 2>/dev/null |
      head -n 1) || true
    [ -n "$window" ] && break
    sleep 0.2
  done
  seen_title= asked=
  if [ -n "$window" ]; then
    seen_title=$(xdotool getwindowname "$window")
    pid=$(xdotool getwindowpid "$window" 2>/dev/null) || true
    [ -z "$pid" ] || asked=$(tr '\0' '\n' <"/proc/$pid/cmdline" 2>/dev/null) || true
  fi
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
keys() { [ -z "$window" ] || xdotool windowactivate --sync "$window" key --delay 150 "$@" 2>/dev/null || true; }
# asked_text TEXT: the tool was given TEXT whole, as one argument.
asked_text() {
  [[ $'\n'$asked$'\n' == *$'\n'"$1"$'\n'* || $'\n'$asked$'\n' == *$'\n'"--text=$1"$'\n'* ]]
}
said() { grep -qF -- "$1" "$work/stderr"; }
two_copies() {
  rm -rf "$home"
  make_stand_in_prefix "$home/.wine" registered
  first=$stand_in_game
  make_stand_in_prefix "$home/.local/share/wineprefixes/Квилл" registered
  second=$stand_in_game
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
if ! locale -a 2>/dev/null | grep -qi '^ru_UA'; then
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

# A slow search: looking into each prefix takes 1.5 s (strace delays the lease the program
# takes on each game file, as a slow card would delay its reading), so the progress window is
# up after the first, and gone once the choice is there.
slowly=("$(command -v strace)" -o /dev/null -e trace=fcntl -e inject=fcntl:delay_enter=1500000)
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
