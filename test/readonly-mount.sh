#!/usr/bin/env bash
# Usage: readonly-mount.sh PROGRAM
# The Linux program against a game file it may read but not write: on a read-only bind mount,
# on an NTFS file system that ntfs-3g mounted read-only (as Linux mounts a Windows partition left
# hibernated; where ntfs-3g is installed), immutable (where the file system has the attribute),
# and as an unprivileged user without write permission.
# Already patched, it needs nothing: the success message, status 0, and a line saying the music
# was already on and nothing was written. Not patched yet, patched in part, or not the release:
# the failure it was, with the system's words. Needs root (mounts, another user); the mounts are
# made in a mount namespace of the test's own, and undone before it ends.
set -euo pipefail
if [ "$(id -u)" != 0 ]; then
  echo "SKIPPED: mounting and switching to an unprivileged user need root"
  exit 77
fi
program=$(realpath "$1")
if [ "${QUILLBAX_OWN_MOUNTS:-}" != 1 ]; then
  exec env QUILLBAX_OWN_MOUNTS=1 unshare --mount --propagation private "$0" "$@"
fi
here=$(cd "$(dirname "$0")" && pwd)
. "$here/stand_in_prefix.sh"
. "$here/checks.sh"
export LC_ALL=C.UTF-8  # the program's own texts in English, as expected below
unset DISPLAY WAYLAND_DISPLAY WINEPREFIX

work=$(mktemp -d /tmp/quillbax-readonly-mount.XXXXXX)
chmod 755 "$work"  # the unprivileged user reaches the prefix below it
# And the program, run from here: the build tree may lie below a folder only root may enter
# (a checkout in a folder made by mktemp).
built=$program
install -m 755 "$built" "$work/quillbax_ptch"
program=$work/quillbax_ptch
mounts=()
immutable=
cleanup() {
  local i
  [ -z "$immutable" ] || chattr -i "$immutable" 2>/dev/null || true
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do umount "${mounts[i]}" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
read_only() {  # read_only FOLDER: FOLDER bound onto itself, read-only
  mount --bind "$1" "$1"
  mounts+=("$1")
  mount -o remount,bind,ro "$1"
}
writable_again() {  # writable_again FOLDER: its read-only binding undone
  umount "$1"
  unset 'mounts[-1]'
}

host=$(sed -n 's/^QUILLBAX_PUBLISHER_HOST:STRING=//p' "$(dirname "$built")/CMakeCache.txt")
game_line='Игра: The Quillbax Show (Квилл Шоу)'
success="Information

$game_line
*** Подключена Музыка в Игре ***
Приятной Вам Игры!

Обновления для игр ищите на
$host

[ OK ]"
not_installed="Error

$game_line
Не установлена на вашем компьютере

[ OK ]"
offsets=(1206509 1206533 1206557 1206581 1206605 1206629 1206653 1206677 1206701)
put_payload() {  # put_payload FILE COUNT: the payload in the first COUNT ranges, as a patch puts it
  local o
  for o in "${offsets[@]:0:$2}"; do
    printf ':/QUILL/M' | dd of="$1" bs=1 seek="$o" conv=notrunc status=none
  done
}
# ends_as STATUS STDOUT STDERR [COMMAND...]: the program run by COMMAND (as root when none)
# with --prefix "$prefix" ends with STATUS, says STDOUT and STDERR exactly, and leaves the game
# file as it was.
ends_as() {
  local want_status=$1 want_out=$2 want_err=$3
  shift 3
  local before out status=0
  before=$(sha256sum <"$game")
  out=$("$@" "$program" --non-interactive --prefix "$prefix" </dev/null 2>"$work/stderr") ||
    status=$?
  local err
  err=$(cat "$work/stderr")
  if [ "$status" = "$want_status" ] && [ "$out" = "$want_out" ] && [ "$err" = "$want_err" ] &&
     [ "$(sha256sum <"$game")" = "$before" ]; then
    return 0
  fi
  echo "exit $status, want $want_status"
  [ "$(sha256sum <"$game")" = "$before" ] || echo "the game file changed"
  echo "--- stdout:"; echo "$out"; echo "--- stderr:"; echo "$err"
  echo "--- stderr wanted:"; echo "$want_err"
  return 1
}
# lists LINE...: --list with WINEPREFIX="$prefix" says each LINE, and no "cannot write" beside.
lists() {
  local out
  out=$(WINEPREFIX=$prefix "$program" --list </dev/null 2>&1)
  local line
  for line in "$@"; do
    [[ "$out" == *"$line"* ]] || { echo "no line: $line"; echo "$out"; return 1; }
  done
}
already_on() {  # the line after the success message for the game file at "$1"
  echo "quillbax_ptch: $1: the music was already on, so nothing was written (the file cannot be changed here)"
}
read_only_why="Read-only file system. If the game is on a Windows partition, Windows' Fast Startup or hibernation may have left it in use: shut Windows down fully (hold Shift while choosing Shut down), or run quillbax_ptch.exe in Windows"
nothing_to_write="a run cannot write it, and need not: it writes nothing and says the music is on"

# In each place: the game patched while it may be written (the control), then read-only, then
# read-only holding the payload in part, not at all, or in a file that is not the release.
try_read_only() {  # try_read_only PLACE FOLDER MAKE_READ_ONLY MAKE_WRITABLE
  local place=$1 folder=$2 make_read_only=$3 make_writable=$4
  prefix=$folder/prefix
  make_stand_in_prefix "$prefix" registered
  game=$stand_in_game
  local host_game=$prefix/dosdevices/c:/Games/Quillbax/quillbax.exe
  "$program" --non-interactive --prefix "$prefix" </dev/null >/dev/null 2>&1 || true
  check "$place, writable: the control run patches the game" \
    test "$(dd if="$game" bs=1 skip=1206701 count=9 status=none)" = ":/QUILL/M"

  "$make_read_only"
  check "$place: read-only indeed" fails touch "$game"
  check "$place, read-only, already patched: the success message, status 0, nothing written" \
    ends_as 0 "$success" "$(already_on "$host_game")"
  check "$place, read-only, already patched: --list says so, and that a run needs no writing" \
    lists "state: already patched" "$nothing_to_write"
  local variant
  for variant in "patched in eight ranges of nine:8" "not patched yet:0" \
    "not the release (PK), patched:9"; do
    "$make_writable"
    make_stand_in_prefix "$prefix" registered
    put_payload "$game" "${variant##*:}"
    [[ "$variant" != *PK* ]] || printf PK | dd of="$game" conv=notrunc status=none
    "$make_read_only"
    check "$place, read-only, ${variant%:*}: not installed, status 1, the system's words" \
      ends_as 1 "" "$not_installed"$'\n'"quillbax_ptch: $host_game: $read_only_why"
  done
  "$make_writable"
}

bind_ro() { read_only "$prefix/drive_c"; }
bind_rw() { writable_again "$prefix/drive_c"; }
mkdir -p "$work/bound"
try_read_only "a read-only bind mount" "$work/bound" bind_ro bind_rw

# NTFS as Linux mounts a Windows partition: ntfs-3g, read-write, then read-only.
if command -v mkntfs >/dev/null && command -v ntfs-3g >/dev/null; then
  truncate -s 32M "$work/ntfs.img"
  mkntfs -F -Q -q "$work/ntfs.img" >/dev/null 2>&1
  mkdir -p "$work/ntfs"
  if ntfs-3g "$work/ntfs.img" "$work/ntfs" 2>"$work/ntfs.log"; then
    mounts+=("$work/ntfs")
    ntfs_rw() { umount "$work/ntfs" && ntfs-3g "$work/ntfs.img" "$work/ntfs"; }
    ntfs_ro() { umount "$work/ntfs" && ntfs-3g -o ro "$work/ntfs.img" "$work/ntfs"; }
    try_read_only "NTFS (ntfs-3g)" "$work/ntfs" ntfs_ro ntfs_rw
  else
    echo "skipped: NTFS, as ntfs-3g could not mount here: $(cat "$work/ntfs.log")"
  fi
else
  echo "skipped: NTFS, as ntfs-3g is not installed (tools/install-deps installs it)"
fi

# An immutable file (chattr +i), which not even root may open for writing.
prefix=$work/immutable/prefix
make_stand_in_prefix "$prefix" registered
game=$stand_in_game
host_game=$prefix/dosdevices/c:/Games/Quillbax/quillbax.exe
put_payload "$game" 9
if chattr +i "$game" 2>"$work/chattr.log"; then
  immutable=$game
  check "immutable, already patched: the success message, status 0, nothing written" \
    ends_as 0 "$success" "$(already_on "$host_game")"
  chattr -i "$game"
  make_stand_in_prefix "$prefix" registered
  chattr +i "$game"
  check "immutable, not patched yet: not installed, status 1, the system's words" \
    ends_as 1 "" "$not_installed"$'\n'"quillbax_ptch: $host_game: Operation not permitted (is the file marked immutable?)"
  chattr -i "$game"
  immutable=
else
  echo "skipped: an immutable file, as this file system has none: $(cat "$work/chattr.log")"
fi

# No permission: the game file is root's and read-only to others; the run is the user nobody's.
prefix=$work/own/prefix
make_stand_in_prefix "$prefix" registered
game=$stand_in_game
host_game=$prefix/dosdevices/c:/Games/Quillbax/quillbax.exe
as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups env -i PATH=/usr/bin:/bin
           LC_ALL=C.UTF-8 HOME=/nonexistent)
put_payload "$game" 9
chmod 644 "$game"
check "no permission, already patched: the success message, status 0, nothing written" \
  ends_as 0 "$success" "$(already_on "$host_game")" "${as_nobody[@]}"
check "no permission, already patched: --list says a run needs no writing" \
  eval '"${as_nobody[@]}" WINEPREFIX="$prefix" "$program" --list </dev/null 2>&1 |
    grep -qxF "  $nothing_to_write"'
make_stand_in_prefix "$prefix" registered
game=$stand_in_game
chmod 644 "$game"
check "no permission, not patched yet: not installed, status 1, the system's words" \
  ends_as 1 "" "$not_installed"$'\n'"quillbax_ptch: $host_game: Permission denied: it belongs to another user; run this as the user who installed the game" \
  "${as_nobody[@]}"

checks_done
