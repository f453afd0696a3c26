#!/usr/bin/env bash
# Usage: native-wine.sh PROGRAM WORK_DIR
# The Linux program against a prefix that the real Wine created and registered the game in.
# Every registration is written by `wine64 reg`, then saved to system.reg by stopping the server;
# the program itself runs with Wine stopped, with standard input not a terminal.
set -euo pipefail
program=$(realpath "$1")
work=$(mkdir -p "$2" && cd "$2" && pwd)
rm -rf "$work/prefix"
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
export TMPDIR=$work/tmp
unset DISPLAY
mkdir -p "$TMPDIR"
wine=/usr/lib/wine/wine64
server=/usr/lib/wine/wineserver
trap '"$server" -k >/dev/null 2>&1 || true' EXIT
"$wine" wineboot --init </dev/null >"$work/wineboot.log" 2>&1
"$server" -w

key='HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths\quillbax.exe'
register() {  # register [reg add options...]; none: remove the registration
  "$wine" reg delete "$key" /f </dev/null >/dev/null 2>&1 || true
  if [ $# -gt 0 ]; then LANG=C.UTF-8 "$wine" reg add "$key" "$@" /f </dev/null >/dev/null 2>&1; fi
  "$server" -k; "$server" -w  # system.reg is written when the server ends
}
folder="$WINEPREFIX/drive_c/Program Files (x86)/Квилл Шоу"
game="$folder/Quillbax.exe"
make_game() {  # make_game SIZE [FIRST_TWO_BYTES]
  mkdir -p "$folder"
  head -c "$1" /dev/zero | tr '\0' '\220' >"$game"
  printf '%s' "${2:-MZ}" | dd of="$game" conv=notrunc status=none
}

game_line='Игра: The Quillbax Show (Квилл Шоу)'
success="Information

$game_line
*** Подключена Музыка в Игре ***
Приятной Вам Игры!

Обновления для игр ищите на
$(sed -n 's/^QUILLBAX_PUBLISHER_HOST:STRING=//p' "$(dirname "$program")/CMakeCache.txt")

[ OK ]"
not_installed="Error

$game_line
Не установлена на вашем компьютере

[ OK ]"
unsupported="Error

$game_line
Эта версия игры не поддерживается

[ OK ]"

passed=0 failed=0
# expect NAME STDOUT STDERR FILE_STATE [ENV...]: runs the program and compares what it printed,
# its exit status and the game file ("patched", "unchanged" or "absent").
expect() {
  local name=$1 want_out=$2 want_err=$3 want_file=$4
  shift 4
  local before=""
  [ -f "$game" ] && before=$(sha256sum <"$game")
  local out err status=0
  out=$(env "$@" "$program" </dev/null 2>"$work/stderr") || status=$?
  err=$(cat "$work/stderr")
  local file_state=absent
  if [ -f "$game" ]; then
    if [ "$(sha256sum <"$game")" = "$before" ]; then file_state=unchanged; else file_state=changed; fi
    if [ "$want_file" = patched ]; then
      file_state=patched
      for o in 1206509 1206533 1206557 1206581 1206605 1206629 1206653 1206677 1206701; do
        [ "$(dd if="$game" bs=1 skip="$o" count=9 status=none)" = ":/QUILL/M" ] || file_state=changed
      done
      [ "$(stat -c %s "$game")" = "$size" ] || file_state="resized"
    fi
  fi
  if [ "$out" = "$want_out" ] && [ "$err" = "$want_err" ] && [ "$status" = 0 ] &&
     [ "$file_state" = "$want_file" ]; then
    echo "ok: $name"
    passed=$((passed + 1))
  else
    echo "FAILED: $name (exit $status, file $file_state, want $want_file)"
    echo "--- stdout:"; echo "$out"; echo "--- stderr:"; echo "$err"
    failed=$((failed + 1))
  fi
}

size=1484800
make_game $size
register /ve /d 'C:\Program Files (x86)\Квилл Шоу\Quillbax.exe'
expect "registered game is patched" "$success" "" patched
expect "second run changes nothing more" "$success" "" unchanged
make_game $size
register /ve /d 'c:\program files (x86)\КВИЛЛ ШОУ\QUILLBAX.EXE'
expect "path in another case is patched" "$success" "" patched
make_game $size
mkdir -p "$work/home"
ln -sfn "$WINEPREFIX" "$work/home/.wine"
expect "WINEPREFIX unset: ~/.wine is used" "$success" "" patched -u WINEPREFIX HOME="$work/home"
expect "no prefix at all" "" "$not_installed" unchanged WINEPREFIX="$work/nowhere"

register
expect "not registered" "" "$not_installed" unchanged
register /ve /t REG_DWORD /d 42
expect "DWORD value" "" "$not_installed" unchanged
register /ve /t REG_EXPAND_SZ /d '%ProgramFiles(x86)%\Квилл Шоу\Quillbax.exe'
expect "environment reference is not expanded" "" "$not_installed" unchanged
register /ve /d '"C:\Program Files (x86)\Квилл Шоу\Quillbax.exe"'
expect "quoted path" "" "$not_installed" unchanged
register /ve /d ''
expect "empty value" "" "$not_installed" unchanged
register /v Path /d 'C:\'
expect "no default value" "" "$not_installed" unchanged
register /ve /d 'Q:\Квилл Шоу\Quillbax.exe'
expect "drive the prefix does not have" "" "$not_installed" unchanged
register /ve /d 'C:\Program Files (x86)\Квилл Шоу\Quillbax.exe'
rm -f "$game"
expect "missing file" "" "$not_installed" absent
make_game 1206709
expect "file one byte short" "" "$unsupported" unchanged
make_game $size PK
expect "not a Windows program" "" "$unsupported" unchanged

cp "$WINEPREFIX/system.reg" "$work/system.reg.good"
head -c 3000 /dev/urandom >"$WINEPREFIX/system.reg"
expect "garbage system.reg" "" "$not_installed" unchanged
head -c 20000 "$work/system.reg.good" >"$WINEPREFIX/system.reg"
expect "truncated system.reg" "" "$not_installed" unchanged
cp "$work/system.reg.good" "$WINEPREFIX/system.reg"

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
