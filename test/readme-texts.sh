#!/usr/bin/env bash
# Usage: readme-texts.sh TEXTS_TABLE README
# The README's table of the Linux program's own texts is the program's: TEXTS_TABLE prints it
# from the texts the program is built with.
set -euo pipefail
table=$1 readme=$2
if ! diff -u <(sed -n '/^<!-- texts -->$/,/^<!-- \/texts -->$/p' "$readme" | sed '1d;$d') \
  <("$table"); then
  echo "readme-texts: the README's table of texts is not the program's; put the output of"
  echo "  $table"
  echo "between <!-- texts --> and <!-- /texts --> in the README."
  exit 1
fi
echo "ok: the README's table holds every text of the program, in both languages"
