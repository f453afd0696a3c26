#!/usr/bin/env bash
# Usage: test/make-link-hives.sh WORK_DIR
# Writes the hives of test/wine_hives that reach the game's key through registry links made
# under keys that are themselves links, or marked as links after megabytes of values, as Wine
# 8.0 writes them. Wine's registry calls make a key below a link in the link's target, never
# below the link itself, and set no value on a link but its target; Wine keeps keys and values
# below a link only where they were there before the link was made, as it loads a hive in which
# the section that makes a key a link comes after them (test/wine_hives'
# link-made-after-the-section). So each hive here is made in a prefix that wineboot made: its
# keys and values set by `wine64 reg add` and wine_judge, then the sections that make links of
# them appended to the system.reg that Wine wrote, Wine started on that, and the sections of the
# keys concerned taken from the system.reg that Wine then writes. Wine writes a link's "#link"
# before its values; the hives whose names say "marked after" have that one line moved to the
# end of its section, the form that Wine reads but never writes. Their answers (answers.tsv) are
# asked of Wine by the test wine_judged.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mkdir -p "$1" && cd "$1" && pwd)
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
export TMPDIR=$work/tmp LANG=C.UTF-8
unset DISPLAY
wine=/usr/lib/wine/wine64
server=/usr/lib/wine/wineserver
rm -rf "$WINEPREFIX"
mkdir -p "$TMPDIR" "$WINEPREFIX"
trap '"$server" -k >/dev/null 2>&1 || true' EXIT
"$wine" wineboot --init </dev/null >"$work/wineboot.log" 2>&1
"$server" -k >/dev/null 2>&1 || true
"$server" -w
cp "$WINEPREFIX/system.reg" "$work/system.reg.made"
i686-w64-mingw32-gcc -O2 -municode -o "$work/wine_judge.exe" "$here/wine_judge.c"
now=$(date +%s)

# start, stop: Wine's server on the prefix; it writes system.reg anew as it stops, where
# anything changed.
# Booted by wineboot before the commands, none of which is then the first program of the server
# (see native-wine.sh).
start() {
  "$server" -p </dev/null >/dev/null 2>&1
  "$wine" wineboot </dev/null >/dev/null 2>&1 || true
}
stop() {
  "$server" -k >/dev/null 2>&1 || true
  "$server" -w
}
reg_add() { "$wine" reg add "HKLM\\$1" "${@:2}" /f </dev/null >/dev/null; }
values() { "$wine" "$work/wine_judge.exe" values "$1" "$2" </dev/null; }
# escaped KEY: KEY as a header writes it.
escaped() { printf '%s' "${1//\\/\\\\}"; }
# link_section KEY TARGET: a section that makes KEY a link to TARGET, both below the machine
# root.
link_section() {
  local hex
  hex=$(printf '%s' "\\Registry\\Machine\\$2" | iconv -t UTF-16LE | od -An -tx1 -v |
    tr -s ' \n' ',,' | sed 's/^,//; s/,$//')
  printf '[%s] %s\n#link\n"SymbolicLinkValue"=hex(6):%s\n\n' "$(escaped "$1")" "$now" "$hex"
}
# made_with_links NAME ROOT...: the sections read from standard input (those that make links)
# appended to the hive Wine wrote, Wine started on it and made to write it again, and the
# sections of each ROOT and the keys below it, as Wine wrote them, written to NAME.reg; the
# prefix's hive as wineboot made it again.
made_with_links() {
  { echo; cat; } >>"$WINEPREFIX/system.reg"
  start
  reg_add 'Software\Quillbax Scratch'
  "$wine" reg delete 'HKLM\Software\Quillbax Scratch' /f </dev/null >/dev/null
  stop
  local name=$1 root roots=
  shift
  for root in "$@"; do roots+="[$(escaped "$root")"$'\n'; done
  ROOTS=$roots awk -v RS= -v ORS='\n\n' '
    BEGIN { n = split(ENVIRON["ROOTS"], roots, "\n") - 1 }
    { for (i = 1; i <= n; ++i) {
        if (index($0, roots[i] "]") == 1 || index($0, roots[i] "\\\\") == 1) { print; next }
    } }' "$WINEPREFIX/system.reg" >"$work/$name.reg"
  for root in "$@"; do
    grep -qF "[$(escaped "$root")" "$work/$name.reg" ||
      { echo "no section of $root in the hive Wine wrote" >&2; exit 1; }
  done
  cp "$work/system.reg.made" "$WINEPREFIX/system.reg"
}
# mark_late NAME KEY: the "#link" of KEY's section in NAME.reg moved to the end of the section.
mark_late() {
  HEADER="[$(escaped "$2")]" awk -v RS= -v ORS='\n\n' '
    index($0, ENVIRON["HEADER"] " ") == 1 { sub(/\n#link\n/, "\n"); $0 = $0 "\n#link" } { print }
  ' "$work/$1.reg" >"$work/$1.late"
  mv "$work/$1.late" "$work/$1.reg"
}

app_paths='Software\Microsoft\Windows\CurrentVersion\App Paths'

# Outer links to Inner, which is not there; Outer\Paths, below the link itself, links to App
# Paths; the game is registered below that. Loading the sections as written, Wine puts Paths
# in Inner, and the game's section in App Paths.
start
reg_add 'Software\Quillbax Outer\Paths\quillbax.exe' /ve /d 'C:\Linked\quillbax.exe'
stop
made_with_links link-under-a-linked-key 'Software\Quillbax Outer' <<EOF
$(link_section 'Software\Quillbax Outer\Paths' "$app_paths")
$(link_section 'Software\Quillbax Outer' 'Software\Quillbax Inner')
EOF

# A link to App Paths with megabytes of values after its target, then its "#link".
start
reg_add 'Software\Quillbax Far\quillbax.exe' /ve /d 'C:\Far\quillbax.exe'
values 'Software\Quillbax Far' 40000
stop
made_with_links link-marked-after-megabytes 'Software\Quillbax Far' <<EOF
$(link_section 'Software\Quillbax Far' "$app_paths")
EOF
mark_late link-marked-after-megabytes 'Software\Quillbax Far'

# Both in a chain: Top links to Zone, marked after megabytes of values; Top\Mid, below the
# link itself, links to CurrentVersion; the game is registered in Zone\Mid\App Paths, which
# Wine reaches through Mid only where it took Top for a link before it loaded Top\Mid.
start
values 'Software\Quillbax Top' 40000
reg_add 'Software\Quillbax Top\Mid'
reg_add 'Software\Quillbax Zone\Mid\App Paths\quillbax.exe' /ve /d 'C:\Chained\quillbax.exe'
stop
made_with_links links-under-links-marked-after-megabytes 'Software\Quillbax Top' \
  'Software\Quillbax Zone' <<EOF
$(link_section 'Software\Quillbax Top\Mid' 'Software\Microsoft\Windows\CurrentVersion')
$(link_section 'Software\Quillbax Top' 'Software\Quillbax Zone')
EOF
mark_late links-under-links-marked-after-megabytes 'Software\Quillbax Top'

for name in link-under-a-linked-key link-marked-after-megabytes \
  links-under-links-marked-after-megabytes; do
  cp "$work/$name.reg" "$here/wine_hives/$name.reg"
  echo "wrote test/wine_hives/$name.reg ($(wc -c <"$work/$name.reg") bytes)"
done
