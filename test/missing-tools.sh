#!/usr/bin/env bash
# Usage: missing-tools.sh SOURCE_DIR BUILD_DIR
# On a machine without Wine and without Valgrind (here: a throw-away mount namespace where
# /usr/lib/wine is an empty folder and valgrind no program), a build configured there registers
# the same tests as BUILD_DIR, configured with both; those that need either are reported by
# ctest as skipped, each saying why, instead of being left out of the run. Needs root (mount
# namespaces, mounts); skipped without.
set -euo pipefail
source=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
work=$build/missing-tools

if [ -z "${QUILLBAX_IN_NAMESPACE-}" ]; then
  if [ "$(id -u)" != 0 ] || ! unshare -m true 2>/dev/null; then
    echo "SKIPPED: needs root and a mount namespace (unshare -m) to hide Wine and Valgrind"
    exit 77
  fi
  exec unshare -m env QUILLBAX_IN_NAMESPACE=1 bash "$0" "$@"
fi
# Nothing mounted here reaches the machine's own mount table.
mount --make-rprivate /
. "$source/test/checks.sh"
rm -rf "$work"
mkdir -p "$work"
mount -t tmpfs quillbax-no-wine /usr/lib/wine
valgrind_path=$(command -v valgrind || true)
if [ -n "$valgrind_path" ]; then
  : >"$work/not-a-program"
  mount --bind "$work/not-a-program" "$(realpath "$valgrind_path")"
fi
check "Wine and Valgrind are out of sight" \
  sh -c '! command -v valgrind && test ! -e /usr/lib/wine/wine64'

tests_of() { ctest --test-dir "$1" -N | sed -n 's/^ *Test *#[0-9]*: //p' | sort; }
check "configured without them" cmake -S "$source" -B "$work/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
check "the same tests as with them" diff <(tests_of "$build") <(tests_of "$work/build")

# Each is run in a tree where nothing is built: it must stop before it needs anything.
skipped() {  # skipped TEST REASON
  ctest --test-dir "$work/build" -R "^$1\$" -V >"$work/$1.log" 2>&1 || true
  cat "$work/$1.log"
  grep -q "Test *#[0-9]*: $1 .*Skipped" "$work/$1.log" && grep -qF "SKIPPED: $2" "$work/$1.log"
}
wine="needs Wine, and /usr/lib/wine/wine64 is missing"
valgrind="needs valgrind, which was not found"
while read -r test reason; do
  check "$test: reported skipped, saying why" skipped "$test" "${!reason}"
done <<'CASES'
native_program wine
wine_judged wine
patch_tests_memcheck valgrind
platform_tests_memcheck valgrind
text_tests_memcheck valgrind
wine_prefix_tests_memcheck valgrind
launchers_tests_memcheck valgrind
linux_texts_tests_memcheck valgrind
linux_desktop_tests_memcheck valgrind
linux_program_tests_memcheck valgrind
CASES
rm -rf "$work"

checks_done
