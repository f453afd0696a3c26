# shellcheck shell=bash
# Sourced by the desktop tests (desktop-tools.sh, desktop-fit.sh, desktop-dialog.sh): the
# session the Linux program meets when started from a player's desktop, and the helpers that
# start it there and watch its windows. The script sets first `name` (for its words), `program`
# and `work` (absolute); the helpers that set up a dialog tool read `tool` (zenity or kdialog)
# and `root` (the chroot it is run in, or empty), and `start` reads `home` and `args`.

# The processes started for the session, killed at its end, and the mounts made, undone at the
# script's end, the last first.
pids=()
mounted=()
stop_session() {
  local pid
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  pids=()
}
cleanup() {
  stop_session
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" 2>/dev/null || true; done
}
trap cleanup EXIT

# in_own_mount_namespace ARGUMENT...: the script again, with its ARGUMENTs, in a mount namespace
# of its own, where it is not already: its mounts are gone with it, whoever else uses the same
# folders meanwhile.
in_own_mount_namespace() {
  if [ -z "${QUILLBAX_DESKTOP_NAMESPACE-}" ]; then
    QUILLBAX_DESKTOP_NAMESPACE=1 exec unshare --mount --propagation private "$0" "$@"
  fi
}

# require COMMAND...: ends the script, naming the first missing, unless each is on PATH.
require() {
  local needed
  for needed in "$@"; do
    command -v "$needed" >/dev/null || { echo "$name: $needed is missing (tools/install-deps)"; exit 1; }
  done
}

# fresh_session: the work folder emptied, and the environment of an X session with no desktop
# named, whose settings live in memory.
fresh_session() {
  rm -rf "${work:?}"/*
  export LC_ALL=C.UTF-8 GSETTINGS_BACKEND=memory
  unset WAYLAND_DISPLAY XDG_CURRENT_DESKTOP KDE_FULL_SESSION KDE_SESSION_VERSION
}

# tool_on_path [VAR=VALUE...]: `tool`, alone in $work/bin, the program's PATH: this machine's,
# or the chroot's run in the chroot (with each VAR=VALUE in its environment there), where this
# work folder is at the same path (the cookie, the home, the folders picked).
tool_on_path() {
  local program_file point settings=
  local -a helpers=()
  mkdir -p "$work/bin" "$work/run"
  chmod 700 "$work/run"
  # kdialog starts its progress window's helper by PATH, as it is installed beside it.
  [ "$tool" = kdialog ] && helpers=(kdialog_progress_helper)
  if [ -z "$root" ]; then
    for program_file in "$tool" "${helpers[@]}"; do
      ln -s "$(command -v "$program_file")" "$work/bin/$program_file"
    done
    return 0
  fi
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
  [ $# -eq 0 ] || settings=$(printf ' %q' "$@")
  printf '#!/bin/sh\nexec %q %q /usr/bin/env PATH=/usr/bin:/bin%s /usr/bin/%s "$@"\n' \
    "$(command -v chroot)" "$root" "$settings" "$tool" >"$work/bin/$tool"
  chmod +x "$work/bin/$tool"
}

# tool_version: sets `version` to the tool's word on its version (kdialog says it only where it
# has a display) and prints it.
tool_version() {
  version=$("$work/bin/$tool" --version 2>/dev/null | head -n 1) || true
  echo "   ($tool: ${version:-no version said}${root:+, in $root})"
}

# start_display WIDTHxHEIGHT: a virtual display of that size that lets in only clients with its
# cookie, as a display manager's does; DISPLAY and XAUTHORITY name it and its cookie, and
# $work/wrong-xauthority holds another cookie, which it refuses.
start_display() {
  local secret display
  secret=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
  rm -f "$work/display" "$work/server-xauthority" "$work/xauthority" "$work/wrong-xauthority"
  xauth -q -f "$work/server-xauthority" add :0 MIT-MAGIC-COOKIE-1 "$secret" 2>/dev/null
  mkfifo "$work/display"
  Xvfb -displayfd 3 -auth "$work/server-xauthority" -screen 0 "${1}x24" -nolisten tcp </dev/null \
    >"$work/xvfb.log" 2>&1 3>"$work/display" &
  pids+=($!)
  read -r -t 20 display <"$work/display" || { echo "$name: Xvfb did not start"; exit 1; }
  export DISPLAY=:$display XAUTHORITY=$work/xauthority
  xauth -q -f "$work/xauthority" add ":$display" MIT-MAGIC-COOKIE-1 "$secret" 2>/dev/null
  xauth -q -f "$work/wrong-xauthority" add ":$display" MIT-MAGIC-COOKIE-1 \
    00112233445566778899aabbccddeeff 2>/dev/null
}

# start_session WIDTHxHEIGHT: that display with a window manager and a session bus, as a
# desktop has them.
start_session() {
  rm -f "$work/run/bus"
  start_display "$1"
  export XDG_RUNTIME_DIR=$work/run
  openbox >"$work/openbox.log" 2>&1 &
  pids+=($!)
  dbus-daemon --session --nofork --address="unix:path=$work/run/bus" >"$work/dbus.log" 2>&1 &
  pids+=($!)
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/run/bus
  for _ in $(seq 100); do [ -S "$work/run/bus" ] && break; sleep 0.05; done
}

# The program's words and titles, as its windows show them.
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
# patched FILE: the stand-in game FILE has the patch's bytes.
patched() { [ "$(dd if="$1" bs=1 skip=1206701 count=9 status=none)" = ":/QUILL/M" ]; }
# two_copies: the game in two prefixes that the search finds, ~/.wine (`first`) and a winetricks
# one (`second`), in the home `home`, made again.
two_copies() {
  rm -rf "$home"
  make_stand_in_prefix "$home/.wine" registered
  first=$stand_in_game
  make_stand_in_prefix "$home/.local/share/wineprefixes/Квилл" registered
  second=$stand_in_game
}

# start [VAR=VALUE...] [-- WRAPPER...]: the program (with the arguments in `args`) in a session
# of its own, without a controlling terminal, in the home `home`, with only the tool on its PATH.
args=()
start() {
  local -a wrapper=() vars=()
  while [ $# -gt 0 ]; do
    if [ "$1" = -- ]; then shift; wrapper=("$@"); break; fi
    vars+=("$1")
    shift
  done
  setsid env -u WINEPREFIX -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home" PATH="$work/bin" \
    "${vars[@]}" "${wrapper[@]}" "$program" "${args[@]}" </dev/null >"$work/stdout" 2>"$work/stderr" &
  run=$!
}
# finish: sets `ended` to the exit status of the program started, or to "still running" (and
# ends it) after `finish_seconds`.
finish_seconds=20
finish() {
  ended="still running"
  for _ in $(seq $((finish_seconds * 20))); do
    if ! kill -0 "$run" 2>/dev/null; then
      ended=0
      wait "$run" || ended=$?
      return
    fi
    sleep 0.05
  done
  kill "$run" 2>/dev/null || true
}
# find_window TITLE: waits (up to 30 s) for the window titled TITLE (kdialog on Qt 5 may add
# " — KDialog"); sets `window` (empty if none came), `seen_title` (as the X server has it) and
# `asked` (the tool's arguments, one a line).
find_window() {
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
    seen_title=$(xdotool getwindowname "$window" 2>/dev/null) || true
    pid=$(xdotool getwindowpid "$window" 2>/dev/null) || true
    [ -z "$pid" ] || asked=$(tr '\0' '\n' <"/proc/$pid/cmdline" 2>/dev/null) || true
  fi
}
# keys KEY...: the keys typed into `window`, raised and focused by the window manager.
keys() { [ -z "$window" ] || xdotool windowactivate --sync "$window" key --delay 150 "$@" 2>/dev/null || true; }
# said TEXT: the program's standard error holds TEXT.
said() { grep -qF -- "$1" "$work/stderr"; }
