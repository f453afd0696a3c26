#!/usr/bin/env bash
# Usage: readme-texts.sh TEXTS_TABLE PAGE...
# Each page's table of the Linux program's own texts (docs/texts.md) is the program's:
# TEXTS_TABLE prints it from the texts the program is built with.
set -euo pipefail
table=$1
shift
if (($# == 0)); then
  echo "readme-texts: no page named"
  exit 2
fi
status=0
for page in "$@"; do
  if ! diff -u <(sed -n '/^<!-- texts -->$/,/^<!-- \/texts -->$/p' "$page" | sed '1d;$d') \
    <("$table"); then
    echo "readme-texts: the table of texts in $page is not the program's; put the output of"
    echo "  $table"
    echo "between <!-- texts --> and <!-- /texts --> in $page."
    status=1
  fi
done
if ((status == 0)); then
  echo "ok: each page's table holds every text of the program, in both languages: $*"
fi
exit $status
