#!/usr/bin/env bash
# Usage: native-wine.sh PROGRAM WORK_DIR
# The Linux program against a prefix that the real Wine created and registered the game in.
# Every registration is written by `wine64 reg`, then saved to system.reg by stopping the server;
# the program itself runs with Wine stopped, with standard input not a terminal.
set -euo pipefail
# A machine without Wine cannot run this test: ctest reports it skipped (status 77), and why.
if [ ! -x /usr/lib/wine/wine64 ]; then
  echo "SKIPPED: needs Wine, and /usr/lib/wine/wine64 is missing (tools/install-deps installs it)"
  exit 77
fi
program=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mkdir -p "$2" && cd "$2" && pwd)
rm -rf "$work/prefix"
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
export TMPDIR=$work/tmp
unset DISPLAY
# The program's own texts in English, as expected below (the locale picks their language).
export LC_ALL=C.UTF-8
mkdir -p "$TMPDIR"
wine=/usr/lib/wine/wine64
server=/usr/lib/wine/wineserver
trap '"$server" -k >/dev/null 2>&1 || true' EXIT
. "$here/checks.sh"
# Debian's wineserver ends as soon as its last program has (its wrapper passes -p0), and a
# `wine64` command run just after another then meets the server of the one before ending: its
# connection is refused, and it starts a server of its own once that one has gone, the two
# servers' lives overlapping on one prefix, and is itself the first program of a fresh server,
# the one that boots it. So each group of Wine commands below has one server of its own,
# started for it and kept (-p) until wine_stop ends it, which also saves the registry to
# system.reg, and booted by wineboot before the group's commands (as tools/wine-session does):
# none of them is the first program of a server. The boot's words and the server's go to
# wineserver.log. The boot is done before wineboot's own program runs, so its status is not
# the boot's.
wine_start() {
  "$server" -p </dev/null >>"$work/wineserver.log" 2>&1
  [ ! -f "$WINEPREFIX/system.reg" ] || "$wine" wineboot </dev/null >>"$work/wineserver.log" 2>&1 ||
    true
}
wine_stop() {
  "$server" -k 2>/dev/null || true
  "$server" -w
}
mkdir -p "$WINEPREFIX"
wine_start
"$wine" wineboot --init </dev/null >"$work/wineboot.log" 2>&1
# The running-game case starts a 32-bit Windows program: fail now if none can start.
"$here/../tools/wine-session" check "$work"
wine_stop

key='HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths\quillbax.exe'
register() {  # register [reg add options...]; none: remove the registration
  wine_start
  "$wine" reg delete "$key" /f </dev/null >/dev/null 2>&1 || true
  # Wine's own errors too, should reg add fail: it may fail without a word of its own.
  if [ $# -gt 0 ] && ! LANG=C.UTF-8 WINEDEBUG=err+all "$wine" reg add "$key" "$@" /f </dev/null \
    >"$work/reg.log" 2>&1; then
    cat "$work/reg.log" "$work/wineserver.log"
    wine_stop
    return 1
  fi
  # system.reg is written when the server ends.
  wine_stop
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

write_failed="Error

$game_line
Не удалось записать изменения в файл игры
Попробуйте запустить программу ещё раз

[ OK ]"

# expect NAME STATUS STDOUT STDERR FILE_STATE [ENV...]: runs the program and compares what it
# printed, its exit status and the game file ("patched", "unchanged" or "absent"). STDERR is
# the error message, which must be followed by a line that says why, holding `$why`. With
# `file_limit` set, the program runs with that file-size limit (in bash's 1 KiB blocks), its
# signal ignored, so that writes past it fail.
file_limit=
why=
as_user=()  # a command that runs the program as another user (setpriv ...); none: as this one
expect() {
  local name=$1
  shift
  check "$name" ends_as "$@"
  why=
}
ends_as() {
  local want_status=$1 want_out=$2 want_err=$3 want_file=$4
  shift 4
  local before=""
  [ -f "$game" ] && before=$(sha256sum <"$game")
  local out err status=0
  if [ -n "$file_limit" ]; then
    out=$(env "$@" bash -c 'trap "" XFSZ; ulimit -f "$1"; exec "$0"' "$program" "$file_limit" \
      </dev/null 2>"$work/stderr") || status=$?
  else
    out=$("${as_user[@]}" env "$@" "$program" </dev/null 2>"$work/stderr") || status=$?
  fi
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
  # An error message is followed by one line that says why; `why` is a part of it.
  local err_ok=false
  if [ -z "$want_err" ]; then
    [ -z "$err" ] && err_ok=true
  else
    local message=${err%$'\n'quillbax_ptch: *}
    local reason=${err#"$message"$'\n'}
    [ "$message" = "$want_err" ] && [[ "$reason" == "quillbax_ptch: "*"$why"* ]] &&
      [[ "$reason" != *$'\n'* ]] && err_ok=true
  fi
  if [ "$out" = "$want_out" ] && $err_ok && [ "$status" = "$want_status" ] &&
     [ "$file_state" = "$want_file" ]; then
    return 0
  fi
  echo "exit $status, want $want_status; file $file_state, want $want_file"
  echo "--- stdout:"; echo "$out"; echo "--- stderr:"; echo "$err"
  return 1
}

size=1484800
make_game $size
register /ve /d 'C:\Program Files (x86)\Квилл Шоу\Quillbax.exe'
expect "registered game is patched" 0 "$success" "" patched
expect "second run changes nothing more" 0 "$success" "" unchanged
make_game $size
register /ve /d 'c:\program files (x86)\КВИЛЛ ШОУ\QUILLBAX.EXE'
expect "path in another case is patched" 0 "$success" "" patched
make_game $size
mkdir -p "$work/home"
ln -sfn "$WINEPREFIX" "$work/home/.wine"
why="the game is in the Wine prefix $work/home/.wine (Wine)"
expect "WINEPREFIX unset: found in ~/.wine, and said so" 0 "$success" "quillbax_ptch: $why" patched \
  -u WINEPREFIX HOME="$work/home"
why="$work/nowhere: No such file or directory"
expect "no prefix at all" 1 "" "$not_installed" unchanged WINEPREFIX="$work/nowhere"
why="WINEPREFIX is not an absolute path"
expect "relative WINEPREFIX" 1 "" "$not_installed" unchanged WINEPREFIX="prefix"

hive=$WINEPREFIX/system.reg
register
why="$hive: the game is not registered there"
expect "not registered" 1 "" "$not_installed" unchanged
register /ve /t REG_DWORD /d 42
why="the game's App Paths entry in $hive names no file"
expect "DWORD value" 1 "" "$not_installed" unchanged
register /ve /t REG_EXPAND_SZ /d '%ProgramFiles(x86)%\Квилл Шоу\Quillbax.exe'
why='the registered path "%ProgramFiles(x86)%\Квилл Шоу\Quillbax.exe" names no file Wine would open in '
expect "environment reference is not expanded" 1 "" "$not_installed" unchanged
register /ve /d '"C:\Program Files (x86)\Квилл Шоу\Quillbax.exe"'
why='path ""C:\Program Files (x86)\Квилл Шоу\Quillbax.exe"" names no file Wine would open in '
expect "quoted path" 1 "" "$not_installed" unchanged
register /ve /d ''
why="the game's App Paths entry in $hive names no file"
expect "empty value" 1 "" "$not_installed" unchanged
register /v Path /d 'C:\'
why="the game's App Paths entry in $hive names no file"
expect "no default value" 1 "" "$not_installed" unchanged
register /ve /d 'Q:\Квилл Шоу\Quillbax.exe'
why="would open in $WINEPREFIX: a drive the prefix does not have"
expect "drive the prefix does not have" 1 "" "$not_installed" unchanged
register /ve /d 'C:\Program Files (x86)\Квилл Шоу\Quillbax.exe'
rm -f "$game"
host="$WINEPREFIX/dosdevices/c:/Program Files (x86)/Квилл Шоу/Quillbax.exe"
why="$host: No such file or directory"
expect "missing file" 1 "" "$not_installed" absent
make_game 1206709
why="$host: 1,206,709 bytes; not the program file of the game release this patch is for"
expect "file one byte short" 2 "" "$unsupported" unchanged
make_game $size PK
why="$host: 1,484,800 bytes; not the program file"
expect "not a Windows program" 2 "" "$unsupported" unchanged

cp "$WINEPREFIX/system.reg" "$work/system.reg.good"
head -c 3000 /dev/urandom >"$WINEPREFIX/system.reg"
why="$hive: cannot be read as a Wine registry"
expect "garbage system.reg" 1 "" "$not_installed" unchanged
head -c 20000 "$work/system.reg.good" >"$WINEPREFIX/system.reg"
expect "truncated system.reg" 1 "" "$not_installed" unchanged
cp "$work/system.reg.good" "$WINEPREFIX/system.reg"

# A system.reg the player cannot read, as in a prefix another user made: root reads every file,
# so the program runs as the unprivileged "nobody", in a prefix of root's whose hive (Wine's,
# the game registered in it) only root may read, its folders open to all, and the game there.
# It lies in a folder of its own under /tmp, with a copy of the program, wherever the build is.
if [ "$(id -u)" = 0 ]; then
  other=$(mktemp -d /tmp/quillbax-other-user.XXXXXX)
  trap '"$server" -k >/dev/null 2>&1 || true; rm -rf "$other"' EXIT
  chmod 755 "$other"
  own_game=$game own_program=$program
  other_prefix=$other/home/.wine
  game="$other_prefix/drive_c/Program Files (x86)/Квилл Шоу/Quillbax.exe"
  mkdir -p "$(dirname "$game")" "$other_prefix/dosdevices"
  ln -s ../drive_c "$other_prefix/dosdevices/c:"
  install -m 600 "$WINEPREFIX/system.reg" "$other_prefix/system.reg"
  make_game $size
  install -m 755 "$own_program" "$other/quillbax_ptch"
  program=$other/quillbax_ptch
  other_hive=$other_prefix/system.reg
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  denied="Permission denied: it belongs to another user; run this as the user who installed the game"
  why="$other_hive: $denied"
  expect "system.reg another user's: not installed, and why" 1 "" "$not_installed" unchanged \
    WINEPREFIX="$other_prefix"
  unreadable_listed() {  # unreadable_listed ENV...: --list says the hive cannot be read, and why
    local out status=0
    out=$("${as_user[@]}" env "$@" "$program" --list </dev/null 2>&1) || status=$?
    local line="not registered ($other_hive: $denied)"
    # Indented under WINEPREFIX's line, or further under the prefix found.
    [ "$status" = 0 ] && [[ "$out" == *$'\n  '"$line"$'\n'* || "$out" == *$'\n    '"$line"$'\n'* ]] &&
      return 0
    echo "exit $status"; echo "$out"; return 1
  }
  check "system.reg another user's: --list says it cannot be read, and why" \
    unreadable_listed WINEPREFIX="$other_prefix"
  check "system.reg another user's, found in ~/.wine: --list says it cannot be read, and why" \
    unreadable_listed -u WINEPREFIX HOME="$other/home"
  # The same prefix, run by the user who may read it: patched, so only the permission differed.
  as_user=()
  expect "system.reg another user's: its owner's run patches the game" 0 "$success" "" patched \
    WINEPREFIX="$other_prefix"
  game=$own_game program=$own_program
  rm -rf "$other"
  trap '"$server" -k >/dev/null 2>&1 || true' EXIT
else
  echo "skipped: a system.reg of another user (needs root, to run as another)"
fi

make_game $size
file_limit=$((1206509 / 1024))
why="$host: File too large"
expect "writes refused by the file-size limit" 3 "" "$write_failed" unchanged
file_limit=
expect "running it again completes the patch" 0 "$success" "" patched

# The game running under Wine: a stand-in Windows program, padded to the game's size.
i686-w64-mingw32-gcc -O2 -s -o "$game" "$here/waiting_game.c"
truncate -s $size "$game"
touch "$WINEPREFIX/drive_c/keep-running"
rm -f "$WINEPREFIX/drive_c/game-started"
wine_start
LANG=C.UTF-8 "$wine" 'C:\Program Files (x86)\Квилл Шоу\Quillbax.exe' </dev/null >/dev/null 2>&1 &
running=$!
for _ in $(seq 1200); do [ -e "$WINEPREFIX/drive_c/game-started" ] && break; sleep 0.05; done
if [ ! -e "$WINEPREFIX/drive_c/game-started" ]; then
  echo "FAILED: the stand-in game did not start within 60 s"
  exit 1
fi
why="$host: in use by another process"
expect "running game is left alone" 1 "" "$not_installed" unchanged
rm -f "$WINEPREFIX/drive_c/keep-running"
wait "$running" || true
wine_stop
expect "the same command after the game exited patches it" 0 "$success" "" patched

# A registration that Wine finds only through a registry link: App Paths made a link to a key
# elsewhere, and the game registered through it, so that system.reg holds it under the target.
i686-w64-mingw32-gcc -O2 -municode -o "$work/wine_judge.exe" "$here/wine_judge.c"
wine_start
"$wine" "$work/wine_judge.exe" link 'Software\Microsoft\Windows\CurrentVersion\App Paths' \
  'Software\Quillbax Links\App Paths' </dev/null >/dev/null 2>&1
wine_stop
register /ve /d 'C:\Program Files (x86)\Квилл Шоу\Quillbax.exe'
behind_link() {
  grep -qF '[Software\\Quillbax Links\\App Paths\\quillbax.exe]' "$WINEPREFIX/system.reg" &&
    ! grep -qF '[Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\quillbax.exe]' \
      "$WINEPREFIX/system.reg" || return 1
  local status=0
  wine_start
  "$wine" reg query "$key" /ve /reg:32 </dev/null || status=$?
  wine_stop
  return "$status"
}
check "the registration sits behind a link, and Wine sees it in its 32-bit view too" behind_link
make_game $size
expect "registration behind a registry link" 0 "$success" "" patched

# Arguments: only --help and --version are taken, and neither touches anything.
make_game $size
argument_check() {  # argument_check NAME STATUS STDOUT_PATTERN STDERR_PATTERN ARGS...
  check "$1" answers_arguments "${@:2}"
}
answers_arguments() {
  local want_status=$1 out_pattern=$2 err_pattern=$3
  shift 3
  local before status=0 out err
  before=$(sha256sum <"$game")
  out=$("$program" "$@" </dev/null 2>"$work/stderr") || status=$?
  err=$(cat "$work/stderr")
  [ "$status" = "$want_status" ] && [[ "$out" =~ $out_pattern ]] && [[ "$err" =~ $err_pattern ]] &&
    [ "$(sha256sum <"$game")" = "$before" ] && return 0
  echo "exit $status, want $want_status"
  echo "--- stdout:"; echo "$out"; echo "--- stderr:"; echo "$err"
  return 1
}
argument_check "--help: what it does, where it looks, exit statuses" 0 \
  "Usage: quillbax_ptch.*WINEPREFIX.*~/\.wine.*Lutris.*Bottles.*Steam.*PortProton.*Heroic.*PlayOnLinux.*CrossOver.*Exit status:.*0.*1.*2.*3" "^$" --help
argument_check "--version" 0 "^quillbax_ptch [0-9]+\.[0-9]+\.[0-9]+$" "^$" --version
argument_check "unknown argument: usage error, nothing touched" 64 "^$" "--help" --undo
argument_check "a path as argument: usage error" 64 "^$" "--help" 'C:\game\quillbax.exe'
argument_check "a misspelt option: named, the option meant suggested" 64 "^$" \
  "unknown argument '--prefx': did you mean --prefix\\?" --prefx /tmp/pfx
argument_check "a folder alone: --prefix suggested before it" 64 "^$" \
  "unknown argument '/tmp/pfx': did you mean --prefix '/tmp/pfx'\\?" /tmp/pfx
argument_check "--help with more: usage error" 64 "^$" "--help" --help --version

# Terminal manners: it waits for Enter only where the person can see the message, and only
# when no script said --non-interactive; an output nobody reads does not change what the exit
# status says about the game file.
seen() {  # seen NAME REPORT MODE [ARGUMENT...]: terminal_run.py's whole report is REPORT
  local name=$1 want=$2 mode=$3
  shift 3
  check "$name" same "$want" "$("$here/terminal_run.py" "$mode" "$program" "$@" 2>&1)"
}
report() {  # report WAIT STATUS TERMINAL [FILE]: such a report
  local text="$1"$'\n'"status $2"$'\n'"== terminal"
  [ -z "$3" ] || text+=$'\n'"$3"
  [ $# -lt 4 ] || text+=$'\n'"== file"$'\n'"$4"
  printf '%s' "$text"
}
unsupported_why="quillbax_ptch: $host: 1,206,709 bytes; not the program file of the game release this patch is for"
make_game $size
# Where it waits, it says so, after the message (and an error's reason).
seen "at a terminal: shows the message, says it waits for Enter, waits, status 0" \
  "$(report "waited for Enter" 0 "$success"$'\n'"Press Enter to close.")" terminal
make_game 1206709
seen "at a terminal: an error and its reason, says it waits for Enter, waits, status 2" \
  "$(report "waited for Enter" 2 \
    "$unsupported"$'\n'"$unsupported_why"$'\n'"Press Enter to close.")" terminal
make_game $size
seen "at a terminal with --non-interactive: shows the message, no wait" \
  "$(report "did not wait for Enter" 0 "$success")" terminal --non-interactive
make_game $size
seen "output to a file: no wait, the message in the file" \
  "$(report "did not wait for Enter" 0 "" "$success")" stdout-to-file
make_game 1206709
seen "errors to a file: no wait" \
  "$(report "did not wait for Enter" 2 "" "$unsupported"$'\n'"$unsupported_why")" stderr-to-file
make_game $size
seen "closed output: status 0, said on stderr" \
  "$(report "did not wait for Enter" 0 "" \
    "quillbax_ptch: the message could not be shown on standard output: Broken pipe")" closed-stdout
check "closed output: still patched" \
  test "$(dd if="$game" bs=1 skip=1206701 count=9 status=none)" = ":/QUILL/M"

checks_done
