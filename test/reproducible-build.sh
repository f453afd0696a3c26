#!/usr/bin/env bash
# Usage: reproducible-build.sh SOURCE_DIR PROGRAM [PRESET]
# Builds the release preset (or PRESET, another preset that releases a program) again, later,
# from a copy of SOURCE_DIR in another folder, and checks that it gives PROGRAM byte for byte: the
# program carries no time stamp and no build folder, and the program the tests run is the very
# program that is released.
set -euo pipefail
source=$(cd "$1" && pwd)
program=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
preset=${3:-release}

work=$(mktemp -d /tmp/quillbax-rebuild.XXXXXX)
trap 'rm -rf "$work"' EXIT
copy=$work/another/checkout
mkdir -p "$copy"
# What a checkout of the working tree holds.
(cd "$source" && git ls-files --cached --others --exclude-standard |
  while IFS= read -r f; do [ -e "$f" ] && printf '%s\0' "$f"; done | tar -cf - --null -T -) |
  (cd "$copy" && tar -xf -)
sleep 1  # a later second than any earlier link

(cd "$copy" && cmake --preset "$preset" &&
   cmake --build --preset "$preset" --target quillbax_ptch -j"$(nproc)") \
  >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
rebuilt=$copy/build/$preset/$(basename "$program")

first=$(sha256sum <"$program" | cut -d' ' -f1)
second=$(sha256sum <"$rebuilt" | cut -d' ' -f1)
echo "$program: $(stat -c %s "$program") bytes, sha256 $first"
echo "rebuilt in $copy: $(stat -c %s "$rebuilt") bytes, sha256 $second"
if [ "$first" != "$second" ]; then
  echo "FAILED: the two builds differ"
  cmp -l "$program" "$rebuilt" | head -20
  exit 1
fi
echo "ok: the same bytes"
