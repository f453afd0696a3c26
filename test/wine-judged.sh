#!/usr/bin/env bash
# Usage: wine-judged.sh PATH_PROBE WORK_DIR REGISTRY_PROBE
# The Linux program's reading of a prefix, judged by Wine itself in a prefix that the real Wine
# made: the case table it matches names with is the one Wine's ntdll uses, for every UTF-16
# unit, and tells the same key names apart as Wine's server does; each hive of
# test/wine_hives, appended to the prefix's system.reg, gives the registration that Wine reads
# after loading it, in both its views, and that answers.tsv recorded; every path of test/wine_paths/cases.tsv opens, under Wine, the file recorded there, and
# resolves to that same file in the Linux program (where Wine's choice is left to the order a
# folder lists its names in, the Linux program opens none); and the 8.3 name Wine gives each
# file of the tree resolves to that file.
set -euo pipefail
# A machine without Wine cannot run this test: ctest reports it skipped (status 77), and why.
if [ ! -x /usr/lib/wine/wine64 ]; then
  echo "SKIPPED: needs Wine, and /usr/lib/wine/wine64 is missing (tools/install-deps installs it)"
  exit 77
fi
probe=$(realpath "$1")
work=$(mkdir -p "$2" && cd "$2" && pwd)
registry_probe=$(realpath "$3")
source=$(cd "$(dirname "$0")/.." && pwd)
data=$source/test/wine_paths
rm -rf "$work/prefix"
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml='
export TMPDIR=$work/tmp LANG=C.UTF-8
unset DISPLAY
mkdir -p "$TMPDIR" "$WINEPREFIX"
wine=/usr/lib/wine/wine64
server=/usr/lib/wine/wineserver
trap '"$server" -k >/dev/null 2>&1 || true' EXIT
"$server" -p </dev/null >/dev/null 2>&1
"$wine" wineboot --init </dev/null >"$work/wineboot.log" 2>&1
"$source/tools/wine-session" check "$work"
i686-w64-mingw32-gcc -O2 -municode -o "$work/wine_judge.exe" "$source/test/wine_judge.c"
judge() { "$wine" "$work/wine_judge.exe" "$@" </dev/null 2>/dev/null | tr -d '\r'; }
windows() { "$wine" winepath -w "$1" 2>/dev/null | tr -d '\r'; }

. "$source/test/checks.sh"
# result NAME OK DETAIL: counted with the checks, but said only when it fails: there are thousands.
result() {
  if [ "$2" = yes ]; then
    passed=$((passed + 1))
  else
    echo "FAILED: $1 ($3)"
    failed=$((failed + 1))
  fi
}

# The case table, for all 65,536 units.
judge case-table | "$source/tools/case-table-rows" | grep '^  {' >"$work/wine-table.inc"
grep '^  {' "$source/wine_prefix/wine_case_table.inc" >"$work/our-table.inc"
if cmp -s "$work/wine-table.inc" "$work/our-table.inc"; then
  result "case table" yes
  echo "ok: the case table is Wine's for every UTF-16 unit ($(wc -l <"$work/our-table.inc") differ from themselves)"
else
  result "case table" no "differs from this Wine's: run tools/make-case-table"
  diff "$work/our-table.inc" "$work/wine-table.inc" | head -20 || true
fi

# The tree, each file holding its own path.
drive=$WINEPREFIX/drive_c
while IFS= read -r file; do
  mkdir -p "$drive/$(dirname "$file")"
  printf '%s\n' "$file" >"$drive/$file"
done <"$data/tree.txt"
first_line() { if [ "$1" = - ] || [ ! -f "$1" ]; then echo -; else head -n 1 "$1"; fi; }
# same_length NAME FILE...: the lists read side by side below hold a line each for every case,
# so that none is left out by the loop stopping at the shortest.
same_length() {
  local name=$1 lengths
  shift
  lengths=$(for f in "$@"; do wc -l <"$f"; done | sort -u | tr '\n' ' ')
  result "$name: an answer for every case" "$([ "$(wc -w <<<"$lengths")" = 1 ] && echo yes || echo no)" \
    "lines: $lengths"
}

grep -v '^#' "$data/cases.tsv" >"$work/cases"
cut -f2 "$work/cases" >"$work/paths"
judge open "$(windows "$work/paths")" >"$work/wine-answers"
"$probe" "$WINEPREFIX" <"$work/paths" | while IFS= read -r host; do first_line "$host"; done \
  >"$work/our-answers"
same_length "paths" "$work/cases" "$work/wine-answers" "$work/our-answers"
judged=0
while IFS=$'\t' read -r name path recorded <&3 && read -r wine_answer <&4 && read -r ours <&5; do
  judged=$((judged + 1))
  if [ "$recorded" = several ]; then
    result "$name: Wine takes one of several" "$([ "$wine_answer" != - ] && echo yes || echo no)" \
      "Wine opened nothing for $path"
    result "$name: the Linux program takes none" "$([ "$ours" = - ] && echo yes || echo no)" \
      "it opened $ours"
  else
    result "$name: Wine 8.0's answer" "$([ "$wine_answer" = "$recorded" ] && echo yes || echo no)" \
      "$path: Wine opened $wine_answer, recorded $recorded"
    result "$name: the Linux program's" "$([ "$ours" = "$wine_answer" ] && echo yes || echo no)" \
      "$path: it opened $ours, Wine $wine_answer"
  fi
done 3<"$work/cases" 4<"$work/wine-answers" 5<"$work/our-answers"
echo "ok: $judged of $(wc -l <"$work/cases") paths judged"

# Every file of the tree by the 8.3 path Wine gives it.
sed 's|/|\\|g; s|^|C:\\|' "$data/tree.txt" >"$work/long"
judge short "$(windows "$work/long")" >"$work/short"
"$probe" "$WINEPREFIX" <"$work/short" | while IFS= read -r host; do first_line "$host"; done \
  >"$work/short-answers"
same_length "8.3 paths" "$data/tree.txt" "$work/short" "$work/short-answers"
judged=0
while IFS= read -r file <&3 && read -r short <&4 && read -r ours <&5; do
  judged=$((judged + 1))
  result "8.3 path $short" "$([ "$ours" = "$file" ] && echo yes || echo no)" "opened $ours, not $file"
done 3<"$data/tree.txt" 4<"$work/short" 5<"$work/short-answers"
echo "ok: $judged of $(wc -l <"$data/tree.txt") files by their 8.3 paths"

# Key names Wine's server takes for the same, for all 65,536 units: those the case table folds
# alike, no more and no fewer. (A key's name is compared with the units of the table; a unit
# that opens an earlier key is printed with that key's.)
judge key-case 'Software\QuillbaxKeyCase' >"$work/wine-key-case"
/usr/bin/python3 - "$source/wine_prefix/wine_case_table.inc" "$work/wine-key-case" >"$work/key-case-diff" <<'PY'
import re, sys
lower = {}
for row in re.finditer(r"\{0x([0-9A-F]{4}), 0x[0-9A-F]{4}, 0x([0-9A-F]{4})\}", open(sys.argv[1]).read()):
    lower[int(row.group(1), 16)] = int(row.group(2), 16)
first, ours = {}, {}
for unit in range(1, 0x10000):
    if unit == 0x5C:
        continue
    folded = lower.get(unit, unit)
    if folded in first:
        ours[unit] = first[folded]
    else:
        first[folded] = unit
wine = {}
for line in open(sys.argv[2]):
    unit, earlier = (int(x, 16) for x in line.split())
    wine[unit] = earlier
for unit in sorted(set(ours) | set(wine)):
    if ours.get(unit) != wine.get(unit):
        print("%04X: Wine's server takes it for %s, the table for %s" % (
            unit, "%04X" % wine[unit] if unit in wine else "no other",
            "%04X" % ours[unit] if unit in ours else "no other"))
PY
if [ -s "$work/wine-key-case" ] && [ ! -s "$work/key-case-diff" ]; then
  result "key names" yes
  echo "ok: key names Wine's server takes for the same are those the case table folds alike"
else
  result "key names" no "$(head -3 "$work/key-case-diff" | tr '\n' ';')"
fi

# Hives that hold the game's key more than once, or reach it through links: Wine is started on
# each in turn (it reads system.reg when its server starts) and asked in both views.
hives=$source/test/wine_hives
key='HKLM\Software\Microsoft\Windows\CurrentVersion\App Paths\quillbax.exe'
"$server" -k >/dev/null 2>&1 || true
"$server" -w
cp "$WINEPREFIX/system.reg" "$work/system.reg.made"
# `reg query`'s words for the default value, as answers.tsv has them. Its output goes to a file:
# the services Wine starts anew with each server would hold a pipe open.
answer() {
  tr -d '\r' <"$1" | sed -n 's/^    (Default)    \(REG_[A-Z_]*\)    (value not set)$/no value/p
    s/^    (Default)    \(REG_[A-Z_]*\)    \(.*\)$/\1 \2/p
    /Unable to find the specified registry key/s/.*/no key/p'
}
judged=0
while IFS=$'\t' read -r name recorded ours_recorded; do
  case $name in '#'* | '') continue ;; esac
  # Now and then a query under a freshly started server prints nothing `answer` knows (Wine
  # starting its services slowly on a busy machine): such a query is asked again, up to three
  # times, each time on the hive as written.
  for attempt in 1 2 3; do
    cat "$work/system.reg.made" "$hives/$name.reg" >"$WINEPREFIX/system.reg"
    "$server" -p </dev/null >/dev/null 2>&1
    # Booted first, so that no query is the first program of the server (see native-wine.sh).
    "$wine" wineboot </dev/null >/dev/null 2>&1 || true
    "$wine" reg query "$key" /ve </dev/null >"$work/reg64" 2>&1 || true
    "$wine" reg query "$key" /ve /reg:32 </dev/null >"$work/reg32" 2>&1 || true
    "$server" -k >/dev/null 2>&1 || true
    "$server" -w
    [ -n "$(answer "$work/reg64")" ] && [ -n "$(answer "$work/reg32")" ] && break
  done
  cat "$work/system.reg.made" "$hives/$name.reg" >"$WINEPREFIX/system.reg"
  ours=$("$registry_probe" "$WINEPREFIX")
  for view in 64 32; do
    wine_answer=$(answer "$work/reg$view")
    result "$name: Wine 8.0's answer, $view-bit view" \
      "$([ "$wine_answer" = "$recorded" ] && echo yes || echo no)" \
      "Wine read '$wine_answer', recorded '$recorded'; reg query said: $(tr -d '\r' <"$work/reg$view" | head -3 | tr '\n' ' ')"
    # Where the Linux program reads the hive otherwise on purpose, it refuses it.
    if [ -n "$ours_recorded" ]; then
      result "$name: the Linux program's, $view-bit view, otherwise on purpose" \
        "$([ "$ours" = "$ours_recorded" ] && [ "$ours" = refused ] && echo yes || echo no)" \
        "it read '$ours', recorded '$ours_recorded', Wine '$wine_answer'"
    else
      result "$name: the Linux program's, $view-bit view" \
        "$([ "$ours" = "$wine_answer" ] && echo yes || echo no)" "it read '$ours', Wine '$wine_answer'"
    fi
  done
  judged=$((judged + 1))
done <"$hives/answers.tsv"
echo "ok: $judged hives judged"
result "hives: every hive of test/wine_hives judged" \
  "$([ "$judged" = "$(find "$hives" -name '*.reg' | wc -l)" ] && echo yes || echo no)" \
  "judged $judged, $(find "$hives" -name '*.reg' | wc -l) hives"

checks_done
