#!/usr/bin/env bash
# Usage: readonly-wine.sh BUILD_DIR
# The program against a read-only game file. Wine run as root ignores read-only permissions, so
# this runs Wine as the unprivileged user "nobody", in a prefix and on a virtual display of its
# own (the session's display is for the boxes of the session's tests, which are told by their
# pixels). A writable control run in the same prefix proves the setup.
set -euo pipefail
build=$(cd "$1" && pwd)
[ "$(id -u)" = 0 ] || { echo "skipped: switching to an unprivileged user needs root"; exit 77; }
work=$(mktemp -d /tmp/quillbax-readonly.XXXXXX)
chmod 755 "$work"
mkdir -p "$work/bin"
cp "$build/quillbax_ptch.exe" "$build/dialog_probe.exe" "$work/bin/"
chown 65534:65534 "$work"

as_nobody() {
  setpriv --reuid=65534 --regid=65534 --clear-groups env -i PATH=/usr/bin:/bin HOME="$work" \
    WINEPREFIX="$work/prefix" WINEARCH=win64 TMPDIR="$work/tmp" WINEDEBUG=-all \
    WINEDLLOVERRIDES='mscoree,mshtml=' DISPLAY=":$display" "$@"
}
cleanup() {
  as_nobody /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
  as_nobody /usr/lib/wine/wineserver -w >/dev/null 2>&1 || true
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
xvfb= display=
trap cleanup EXIT
# Xvfb picks a free display itself and writes its number to the FIFO.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp </dev/null >"$work/xvfb.log" 2>&1 \
  3>"$work/display" &
xvfb=$!
read -r -t 20 display <"$work/display" || true
[ -n "$display" ] || { cat "$work/xvfb.log"; echo "readonly: Xvfb did not start"; exit 1; }

wine=/usr/lib/wine/wine64
as_nobody mkdir -p "$work/tmp" "$work/prefix"
as_nobody /usr/lib/wine/wineserver -p </dev/null >/dev/null 2>&1
as_nobody "$wine" wineboot --init </dev/null >/dev/null 2>&1
as_nobody "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >/dev/null 2>&1
as_nobody "$wine" reg add 'HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths\quillbax.exe' \
  /ve /d 'C:\game\quillbax.exe' /f </dev/null >/dev/null 2>&1

game="$work/prefix/drive_c/game/quillbax.exe"
as_nobody mkdir -p "$(dirname "$game")"
as_nobody sh -c "head -c 1300000 /dev/zero | tr '\\0' '\\220' >'$game'; printf MZ | dd of='$game' conv=notrunc status=none"

run() {
  as_nobody "$wine" 'Z:'"${work//\//\\}"'\bin\dialog_probe.exe' 'Z:'"${work//\//\\}"'\bin\quillbax_ptch.exe' \
    </dev/null 2>/dev/null | tr -d '\r'
}
game_line='Игра: The Quillbax Show (Квилл Шоу)'
. "$(dirname "$0")/checks.sh"

# read_only_run CASE: the game made read-only and the program run; one error dialog with the
# not-installed message, and the file as it was.
read_only_run() {
  as_nobody chmod 444 "$game"
  before=$(sha256sum <"$game")
  out=$(run)
  check "$1: one error dialog with the not-installed message" same \
    "dialog	Error	$game_line\\nНе установлена на вашем компьютере	OK
exit	0" "$out"
  check "$1: file unchanged" same "$before" "$(sha256sum <"$game")"
}

read_only_run "read-only"

as_nobody chmod 644 "$game"
out=$(run)
check "writable control: success dialog" same "dialog	Information" "$(printf '%s\n' "$out" | head -1 | cut -f1,2)"
check "writable control: patched" same ":/QUILL/M" "$(dd if="$game" bs=1 skip=1206701 count=9 status=none)"

# Already patched, then read-only: the Windows program's outcome stays the not-installed message
# (the Linux program's "nothing to write" is its own).
read_only_run "read-only, already patched"

checks_done
