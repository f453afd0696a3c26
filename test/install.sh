#!/usr/bin/env bash
# Usage: install.sh BUILD_DIR
# `cmake --install` puts the program, its manual page, its desktop entry and icon in place,
# under /usr/local unless told otherwise; the installed program runs, the page renders without
# a warning, and the entry is valid.
set -euo pipefail
build=$(cd "$1" && pwd)
dest=$(mktemp -d /tmp/quillbax-install.XXXXXX)
trap 'rm -rf "$dest"' EXIT
. "$(dirname "$0")/checks.sh"

check "default prefix is /usr/local" grep -qx 'CMAKE_INSTALL_PREFIX:PATH=/usr/local' "$build/CMakeCache.txt"
cmake --install "$build" --prefix "$dest" >"$dest.log" 2>&1 || { cat "$dest.log"; exit 1; }
rm -f "$dest.log"
check "program in bin/" test -x "$dest/bin/quillbax_ptch"
check "installed program runs" sh -c '"$0" --version | grep -q "^quillbax_ptch [0-9]"' "$dest/bin/quillbax_ptch"
page=$dest/share/man/man1/quillbax_ptch.1
check "manual page in share/man/man1/" test -f "$page"
check "manual page renders without warnings" sh -c \
  'out=$(MANWIDTH=80 man --warnings -l "$0" 2>&1 >/dev/null) && [ -z "$out" ] || { echo "$out"; exit 1; }' "$page"
check "manual page carries the program's version" sh -c \
  '[ "$(sed -n "s/^\.TH .*\"quillbax_ptch \([0-9.]*\)\".*/\1/p" "$0")" = "$("$1" --version | cut -d" " -f2)" ]' \
  "$page" "$dest/bin/quillbax_ptch"
check "manual page names the exit statuses" sh -c \
  'MANWIDTH=80 man -l "$0" 2>/dev/null | grep -q "EXIT STATUS"' "$page"
entry=$dest/share/applications/quillbax_ptch.desktop
check "desktop entry in share/applications/" test -f "$entry"
check "desktop entry is valid" desktop-file-validate "$entry"
check "desktop entry starts the program, without a terminal" \
  sh -c 'grep -qx "Exec=quillbax_ptch" "$0" && grep -qx "Terminal=false" "$0"' "$entry"
icon=$dest/share/icons/hicolor/32x32/apps/quillbax_ptch.png
check "icon in share/icons/hicolor/32x32/apps/" sh -c 'file "$0" | grep -q "PNG image data, 32 x 32"' "$icon"
check "the entry names the installed icon" grep -qx "Icon=$(basename "$icon" .png)" "$entry"
checks_done
