#!/usr/bin/env bash
# Usage: desktop-dialog.sh PROGRAM WORK_DIR
# The Linux program started as from the desktop (no controlling terminal, a display) on a
# virtual display: its message appears in a desktop dialog with exactly the expected title,
# text and button, and pressing OK (or Esc) ends it with the outcome's status; with no dialog
# tool, or none that reaches a display, it still ends, and the message is on its standard
# output or error.
set -euo pipefail
program=$(realpath "$1")
work=$(mkdir -p "$2" && cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb zenity xdotool import setsid; do
  command -v "$tool" >/dev/null || { echo "desktop-dialog: $tool is missing (tools/install-deps)"; exit 1; }
done
rm -rf "$work"/*
# The program's own texts in English, as expected below (the locale picks their language).
export LC_ALL=C.UTF-8

# A prefix laid out as Wine lays one out, with the game registered in its system.reg or not.
. "$here/stand_in_prefix.sh"
prefix=$work/prefix
game=$prefix/drive_c/Games/Quillbax/quillbax.exe
make_prefix() { make_stand_in_prefix "$prefix" "$1"; }
patched() { [ "$(dd if="$game" bs=1 skip=1206701 count=9 status=none)" = ":/QUILL/M" ]; }

rm -f "$work/display"
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp </dev/null >"$work/xvfb.log" 2>&1 \
  3>"$work/display" &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
read -r -t 20 display <"$work/display" || { echo "desktop-dialog: Xvfb did not start"; exit 1; }
export DISPLAY=:$display

host=$(sed -n 's/^QUILLBAX_PUBLISHER_HOST:STRING=//p' "$(dirname "$program")/CMakeCache.txt")
success_text="Игра: The Quillbax Show (Квилл Шоу)
*** Подключена Музыка в Игре ***
Приятной Вам Игры!

Обновления для игр ищите на
$host"
not_installed_text="Игра: The Quillbax Show (Квилл Шоу)
Не установлена на вашем компьютере"

. "$(dirname "$0")/checks.sh"

# start [VAR=VALUE...]: the program in a session of its own, without a controlling terminal.
start() {
  setsid env WINEPREFIX="$prefix" "$@" "$program" </dev/null >"$work/stdout" 2>"$work/stderr" &
  run=$!
}
finish() {  # sets `ended` to the program's exit status, or "still running" after ten seconds
  ended="still running"
  for _ in $(seq 200); do
    if ! kill -0 "$run" 2>/dev/null; then
      ended=0
      wait "$run" || ended=$?
      return
    fi
    sleep 0.05
  done
  kill "$run" 2>/dev/null || true
}
# dialog TITLE KIND TEXT KEY SHOT: waits for the dialog, checks what zenity was asked to show
# (title, kind, text and button), saves a picture of it and answers it with KEY.
dialog() {
  local title=$1 kind=$2 text=$3 key=$4 shot=$5 window pid
  window=$(timeout 30 xdotool search --sync --onlyvisible --name "^$title\$" | head -n 1) || true
  check "$title dialog appears" test -n "$window"
  [ -n "$window" ] || return 0
  pid=$(xdotool getwindowpid "$window")
  local -a want=(zenity "$kind" "--title=$title" "--text=$text" --no-markup --ok-label=OK) got=()
  mapfile -d '' got <"/proc/$pid/cmdline"
  check "$title dialog: exactly its title, kind, text and one OK" test "${got[*]}" = "${want[*]}"
  sleep 0.5
  import -window root "$work/$shot"
  convert "$work/$shot" -trim +repage "$work/$shot"
  xdotool windowfocus --sync "$window" key "$key"
}

make_prefix registered
start
dialog Information --info "$success_text" Return desktop-success.png
finish
check "OK ends it with status 0" test "$ended" = 0
check "the game was patched" patched
check "nothing on standard output: the message was in the dialog" test ! -s "$work/stdout"

make_prefix unregistered
start
dialog Error --error "$not_installed_text" Escape desktop-error.png
finish
check "Esc ends it with status 1" test "$ended" = 1
check "the reason is on standard error" grep -q "^quillbax_ptch: .*system.reg: the game is not registered" "$work/stderr"

make_prefix registered
start PATH=/nonexistent
finish
check "no dialog tool: it still ends, status 0" test "$ended" = 0
check "no dialog tool: the message is on standard output" grep -qF "*** Подключена Музыка в Игре ***" "$work/stdout"
check "no dialog tool: the game was patched" patched

make_prefix unregistered
start DISPLAY=:4711 WAYLAND_DISPLAY=wayland-nowhere
finish
check "no display reachable: it still ends, status 1" test "$ended" = 1
check "no display reachable: the message is on standard error" grep -qF "Не установлена на вашем компьютере" "$work/stderr"

echo "pictures: $work/desktop-success.png $work/desktop-error.png"
checks_done
