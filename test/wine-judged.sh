#!/usr/bin/env bash
# Usage: wine-judged.sh PATH_PROBE WORK_DIR
# The Linux program's reading of a prefix, judged by Wine itself in a prefix that the real Wine
# made: the case table it matches names with is the one Wine's ntdll uses, for every UTF-16
# unit; every path of test/wine_paths/cases.tsv opens, under Wine, the file recorded there, and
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

passed=0 failed=0
result() {  # result NAME OK DETAIL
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

grep -v '^#' "$data/cases.tsv" >"$work/cases"
cut -f2 "$work/cases" >"$work/paths"
judge open "$(windows "$work/paths")" >"$work/wine-answers"
"$probe" "$WINEPREFIX" <"$work/paths" | while IFS= read -r host; do first_line "$host"; done \
  >"$work/our-answers"
while IFS=$'\t' read -r name path recorded <&3 && read -r wine_answer <&4 && read -r ours <&5; do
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
echo "ok: $(wc -l <"$work/cases") paths judged"

# Every file of the tree by the 8.3 path Wine gives it.
sed 's|/|\\|g; s|^|C:\\|' "$data/tree.txt" >"$work/long"
judge short "$(windows "$work/long")" >"$work/short"
"$probe" "$WINEPREFIX" <"$work/short" | while IFS= read -r host; do first_line "$host"; done \
  >"$work/short-answers"
while IFS= read -r file <&3 && read -r short <&4 && read -r ours <&5; do
  result "8.3 path $short" "$([ "$ours" = "$file" ] && echo yes || echo no)" "opened $ours, not $file"
done 3<"$data/tree.txt" 4<"$work/short" 5<"$work/short-answers"
echo "ok: $(wc -l <"$data/tree.txt") files by their 8.3 paths"

echo "$passed passed, $failed failed"
[ "$failed" = 0 ]
