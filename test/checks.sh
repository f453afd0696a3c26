# Sourced by test scripts: check NAME COMMAND... runs COMMAND, says "ok" or "FAILED" with NAME
# and counts it; checks_done prints the count and fails if any check did.
passed=0 failed=0
check() {
  local name=$1; shift
  if "$@"; then echo "ok: $name"; passed=$((passed + 1)); else echo "FAILED: $name"; failed=$((failed + 1)); fi
}
checks_done() {
  echo "$passed passed, $failed failed"
  [ "$failed" = 0 ]
}
