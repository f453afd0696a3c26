#!/usr/bin/env bash
# Usage: desktop-fit.sh TOOL PROGRAM WORK_DIR [CHROOT]
# Whether every window the Linux program opens from the desktop fits the smallest screens
# players have: on virtual displays of 1024x768 and of 1280x800 (the Steam Deck's), with a
# window manager and TOOL (zenity or kdialog: this machine's, or, with CHROOT, the one
# installed there, as test/desktop-tools.sh runs them) as the desktop's only dialog tool, each
# window (the success message, the errors with the longest reasons, the choice between two
# copies, the folder chooser and the error after it, the progress of a slow search) is measured
# by xwininfo, its window manager's frame included, and must lie inside the screen, so that
# its button can be seen. The game is in Steam prefixes (~/.local/share/Steam/steamapps/
# compatdata/ID/pfx), whose paths are the longest a player meets. No error box may hold a
# command line, which a player who started the program from the desktop cannot type; the
# standard error still holds the terminal's words, the reason on one line. Each window's size
# is printed ("size: ..."). Needs root (a read-only mount in a mount namespace of its own);
# exits 77 (skipped) without it, or where CHROOT is named and not there.
set -euo pipefail
tool=$1
program=$(realpath "$2")
work=$(mkdir -p "$3" && cd "$3" && pwd)
root=${4-}
here=$(cd "$(dirname "$0")" && pwd)
name=desktop-fit
. "$here/desktop_session.sh"
[ "$(id -u)" = 0 ] || { echo "$name: needs root for a read-only mount; skipped"; exit 77; }
if [ -n "$root" ] && [ ! -f "$root/.complete" ]; then
  echo "$name: no chroot in $root (desktop-chroot.sh could not make one); skipped"
  exit 77
fi
in_own_mount_namespace "$@"
require Xvfb xauth openbox dbus-daemon xdotool xwininfo xprop setsid strace
fresh_session
# The chroot has the C.UTF-8 locale only: in another, GLib there could not read the Cyrillic in
# the tool's arguments. The program's own language is its own environment's.
tool_on_path LC_ALL=C.UTF-8

. "$here/checks.sh"
. "$here/stand_in_prefix.sh"
folder_title_ru="Где префикс Wine с игрой? Выберите папку, в которой лежат drive_c и system.reg (Ctrl+H показывает скрытые папки, например .wine)"

home=$work/home
steam=$home/.local/share/Steam/steamapps/compatdata
# window TITLE: `find_window`, and the check, named by the `case`, that the window came.
window() {
  find_window "$1"
  check "$case: the window appears" test -n "$window"
}
# geometry: `window`'s place and size with its frame, once the same in three looks running
# (a toolkit may resize its window just after mapping it): sets x, y, width, height.
geometry() {
  local info extents left right top bottom seen previous= same=0
  for _ in $(seq 50); do
    info=$(xwininfo -id "$window" 2>/dev/null) || return 1
    extents=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ' ')
    IFS=, read -r left right top bottom <<<"${extents:-0,0,0,0}"
    x=$(($(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info") - left))
    y=$(($(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info") - top))
    width=$(($(sed -n 's/^ *Width: *//p' <<<"$info") + left + right))
    height=$(($(sed -n 's/^ *Height: *//p' <<<"$info") + top + bottom))
    seen="$x $y $width $height"
    if [ "$seen" = "$previous" ]; then
      same=$((same + 1))
      [ "$same" -ge 2 ] && return 0
    else
      same=0
    fi
    previous=$seen
    sleep 0.2
  done
}
# fits: the window, measured, lies inside the screen; its size is printed for the report.
inside() {
  echo "window ${width}x${height} at +$x+$y, screen ${screen_width}x${screen_height}"
  [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + width)) -le "$screen_width" ] &&
    [ $((y + height)) -le "$screen_height" ]
}
fits() {
  x=0 y=0 width=0 height=0
  [ -z "$window" ] || geometry || true
  echo "size: $tool $case ${width}x${height}"
  check "$case: the whole window is inside the $screen screen" inside
}
# error_box: the error box of `case` fits and holds no command line; Return ends the run,
# status 1.
error_box() {
  window Error
  fits
  no_command
  keys Return
  finish
  check "$case: status 1" test "$ended" = 1
}
# no_command: the box holds none of the terminal's command lines.
holds_no_command() {
  local word
  for word in --prefix --list ./quillbax_ptch sudo mount; do
    if grep -qF -e "$word" <<<"$asked"; then echo "the box holds \"$word\":"; echo "$asked"; return 1; fi
  done
}
no_command() { check "$case: the box holds no command line" holds_no_command; }
# one_line TEXT...: standard error holds a line that holds each TEXT.
one_line() {
  local line text
  while IFS= read -r line; do
    for text in "$@"; do [[ $line == *"$text"* ]] || continue 2; done
    return 0
  done <"$work/stderr"
  cat "$work/stderr"
  return 1
}
steam_copy() {  # steam_copy ID: the game in Steam's prefix for ID
  make_stand_in_prefix "$steam/$1/pfx" registered
}

for screen in 1024x768 1280x800; do
  screen_width=${screen%x*} screen_height=${screen#*x}
  start_session "$screen"
  [ -n "${version+said}" ] || tool_version

  # The success message.
  rm -rf "$home"
  steam_copy 2741050
  game=$stand_in_game
  case="$screen, success"
  start
  window Information
  fits
  keys Return
  finish
  check "$case: OK ends it, status 0, patched" eval 'test "$ended" = 0 && patched "$game"'

  # The longest reason: a game on a read-only partition (in English and in Russian).
  for language in C.UTF-8 ru_RU.UTF-8; do
    rm -rf "$home"
    steam_copy 2741050
    game=$stand_in_game
    mount --bind "${game%/*}" "${game%/*}"
    mounted+=("${game%/*}")
    mount -o remount,bind,ro "${game%/*}"
    case="$screen, read-only game, $language"
    start LC_ALL="$language"
    window Error
    fits
    no_command
    keys Return
    finish
    umount "${game%/*}"
    unset 'mounted[${#mounted[@]}-1]'
    check "$case: status 1, not patched" eval 'test "$ended" = 1 && ! patched "$game"'
    if [ "$language" = C.UTF-8 ]; then
      check "$case: the box gives the reason" eval 'grep -qF "Read-only file system" <<<"$asked"'
      check "$case: standard error gives it on one line" one_line "/pfx/" "quillbax.exe: Read-only file system" "shut Windows down fully"
    else
      check "$case: the box gives the reason in Russian" eval 'grep -qF "только для чтения" <<<"$asked"'
    fi
  done

  # The game in use: another process holds its file open.
  rm -rf "$home"
  steam_copy 2741050
  game=$stand_in_game
  sleep 600 <"$game" &
  holder=$!
  # Started only once the holder has the file open (within ten seconds).
  for _ in $(seq 200); do
    [ "$(readlink "/proc/$holder/fd/0" 2>/dev/null)" = "$(realpath "$game")" ] && break
    sleep 0.05
  done
  case="$screen, game in use"
  start LC_ALL=ru_RU.UTF-8
  window Error
  fits
  no_command
  keys Return
  finish
  kill "$holder"
  wait "$holder" 2>/dev/null || true
  check "$case: status 1, not patched" eval 'test "$ended" = 1 && ! patched "$game"'
  check "$case: standard error gives the reason on one line" one_line "/pfx/" "quillbax.exe: файл занят"

  # The choice between two Steam copies.
  rm -rf "$home"
  steam_copy 2741050
  steam_copy 1172470
  case="$screen, choice"
  start
  window "$choose_title"
  fits
  keys Escape
  finish
  check "$case: cancelled, status 64" test "$ended" = 64

  # The progress of a slow search (strace delays each game file's lease), then the choice.
  case="$screen, progress"
  start -- "$(command -v strace)" -o /dev/null -e trace=fcntl -e inject=fcntl:delay_enter=1500000
  window "$progress_title"
  fits
  case="$screen, choice after progress"
  window "$choose_title"
  keys Escape
  finish
  check "$case: cancelled, status 64" test "$ended" = 64

  # No copy: the folder chooser, cancelled, then the error, which says what to do on the
  # desktop (in English and in Russian); kdialog on Qt 5 shows its chooser under Plasma only.
  rm -rf "$home"
  mkdir -p "$steam"
  plasma=()
  [ "$tool" = kdialog ] && [ "${version#kdialog }" \< 24 ] &&
    plasma=(XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true KDE_SESSION_VERSION=5)
  for language in C.UTF-8 ru_RU.UTF-8; do
    case="$screen, folder chooser, $language"
    start LC_ALL="$language" "${plasma[@]}"
    window "$([ "$language" = C.UTF-8 ] && echo "$folder_title" || echo "$folder_title_ru")"
    fits
    keys Escape
    case="$screen, no copy after the chooser, $language"
    error_box
    check "$case: standard error still gives the commands" \
      eval 'said " --list" && said " --prefix "'
  done
  if [ "${#plasma[@]}" -gt 0 ]; then
    # Outside Plasma no chooser is offered: the error says so.
    case="$screen, no copy, no chooser"
    start
    error_box
  fi

  stop_session
done
checks_done
