# Sourced by test scripts. check NAME COMMAND... runs COMMAND, says "ok" or "FAILED" with NAME
# (and on failure what COMMAND printed) and counts it; checks_done prints the count and ends the
# script, failing if any check did. A step of the script itself that fails (outside a check and outside a function)
# names itself instead of ending the script without a word.
passed=0 failed=0
check_log=$(mktemp /tmp/quillbax-check.XXXXXX)
trap 'step_status=$?; echo "FAILED: ${0##*/} line $LINENO: $BASH_COMMAND (status $step_status)" >&2; rm -f "$check_log"' ERR
check() {
  local name=$1; shift
  if "$@" >"$check_log" 2>&1; then
    echo "ok: $name"; passed=$((passed + 1))
  else
    echo "FAILED: $name"; sed 's/^/  /' "$check_log"; failed=$((failed + 1))
  fi
}
fails() { ! "$@"; }
# same EXPECTED ACTUAL: whether the two are equal; when not, prints both.
same() {
  [ "$1" = "$2" ] && return 0
  printf -- '--- expected:\n%s\n--- actual:\n%s\n' "$1" "$2"
  return 1
}
checks_done() {
  rm -f "$check_log"
  echo "$passed passed, $failed failed"
  [ "$failed" = 0 ] && exit 0
  exit 1
}
