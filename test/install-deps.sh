#!/usr/bin/env bash
# Usage: install-deps.sh SOURCE_DIR WORK_DIR
# tools/install-deps on a machine already set up, in a throw-away mount namespace where every
# way it could change the machine is caught: apt-get, apt-cache and mount are stand-ins that
# record their call and fail, and the apt source lists, binfmt_misc and the folder of an older
# set-up's copied DLLs are folders of this namespace.
# - The copied DLLs of an older set-up (recognised by its stamp) are removed, and nothing else
#   there: not what libwine:amd64's install script wrote, not a file of someone else's.
# - Where the temporary folders forbid execution (mounted noexec), whether 32-bit Linux programs
#   run is asked where a program may run, and the answer is the one given with nothing mounted
#   noexec; where no folder lets a program run, the script says it cannot tell and stops,
#   changing nothing, instead of concluding that the kernel lacks IA-32.
# Needs root (mount namespaces, mounts) and a machine set up by tools/install-deps; skipped
# without root.
set -euo pipefail
source=$(cd "$1" && pwd)
mkdir -p "$2"

if [ -z "${QUILLBAX_IN_NAMESPACE-}" ]; then
  if [ "$(id -u)" != 0 ] || ! unshare -m true 2>/dev/null; then
    echo "SKIPPED: needs root and a mount namespace (unshare -m) to mount folders noexec"
    exit 77
  fi
  # The checkout and the build may be in a temporary folder that the test covers: the test
  # works on views of them in a folder of its own, gone with the namespace; only the empty
  # folder they are mounted on is made here, and removed again.
  stage=$(mktemp -d /run/quillbax-install-deps.XXXXXX)
  status=0
  unshare -m env QUILLBAX_IN_NAMESPACE=1 QUILLBAX_STAGE="$stage" bash "$0" "$@" || status=$?
  rmdir "$stage"
  exit $status
fi
# Nothing mounted here reaches the machine's own mount table.
mount --make-rprivate /
mount -t tmpfs quillbax-stage "$QUILLBAX_STAGE"
mkdir "$QUILLBAX_STAGE/source" "$QUILLBAX_STAGE/work"
mount --rbind "$source" "$QUILLBAX_STAGE/source"
source=$QUILLBAX_STAGE/source
work=$QUILLBAX_STAGE/work
. "$source/test/checks.sh"

stubs=$work/stubs
mkdir -p "$stubs"
mount -t tmpfs quillbax-stubs "$stubs"
for tool in apt-get apt-cache mount; do
  printf '#!/bin/sh\necho "%s $*" >>"%s/calls"\nexit 1\n' "$tool" "$stubs" >"$stubs/$tool"
  chmod +x "$stubs/$tool"
done
: >"$stubs/calls"
mount -t tmpfs quillbax-sources /etc/apt/sources.list.d
mount -t tmpfs quillbax-binfmt /proc/sys/fs/binfmt_misc
# full_run LOG [ENV...]: the whole set-up, its status in LOG's first line.
full_run() {
  local log=$1 status=0
  shift
  env "$@" PATH="$stubs:$PATH" bash "$source/tools/install-deps" >"$log.out" 2>&1 || status=$?
  { echo "$status"; cat "$log.out"; } >"$log"
  rm -f "$log.out"
  cat "$log"
}
changed_nothing() {
  local folder
  cat "$stubs/calls"
  for folder in /etc/apt/sources.list.d /proc/sys/fs/binfmt_misc; do
    ls -A "$folder" | sed "s|^|$folder: |"
  done
  test ! -s "$stubs/calls" &&
    test -z "$(ls -A /etc/apt/sources.list.d)" && test -z "$(ls -A /proc/sys/fs/binfmt_misc)"
}

# --- An older set-up's copied DLLs ---------------------------------------------------------------

# As that set-up left them: libwine:i386's files copied beside libwine:amd64's, and a stamp. Here
# too: what libwine:amd64's install script wrote (not listed by dpkg) and a file of someone else's.
old_dlls=/usr/lib/x86_64-linux-gnu/wine/i386-windows
i386_dlls=/usr/lib/i386-linux-gnu/wine/i386-windows
mkdir -p "$work/machine-dlls"
cp -a "$old_dlls/." "$work/machine-dlls/"
mount -t tmpfs quillbax-old-dlls "$old_dlls"
cp -a "$work/machine-dlls/." "$old_dlls/"
copied=(kernel32.dll ntdll.dll user32.dll)
for dll in "${copied[@]}"; do cp "$i386_dlls/$dll" "$old_dlls/$dll"; done
dpkg-query -W -f='${Version}\n' libwine:amd64 >"$old_dlls/.libwine-i386-version"
echo "keep me" >"$old_dlls/notes.txt"
passes() {
  full_run "$work/cleanup.log"
  [ "$(head -n 1 "$work/cleanup.log")" = 0 ]
}
gone() {  # gone FILE...: none of them is in the old DLLs' folder
  local file
  for file; do [ ! -e "$old_dlls/$file" ] || { echo "$file is still there"; return 1; }; done
}
check "older set-up: the set-up passes" passes
check "older set-up: the copied DLLs and the stamp are gone" gone "${copied[@]}" .libwine-i386-version
check "older set-up: what was there besides is there still, byte for byte" \
  diff -r "$work/machine-dlls" "$old_dlls" --exclude=notes.txt
check "older set-up: a file of someone else's is kept" grep -qx "keep me" "$old_dlls/notes.txt"
second_run_quiet() {
  full_run "$work/second.log"
  [ "$(cat "$work/second.log")" = 0 ]
}
check "older set-up: a second run finds nothing to do" second_run_quiet
check "older set-up: nothing else changed" changed_nothing
rm -rf "$work/machine-dlls"

# --- Temporary folders that forbid execution ---------------------------------------------------

# check_i386 [ENV...]: the script's answer, its status and what it printed.
check_i386() {
  local status=0 out
  out=$(env "$@" bash "$source/tools/install-deps" --check-i386 2>&1) || status=$?
  printf '%s\n%s\n' "$status" "$out"
}
noexec() { mkdir -p "$1" && mount -t tmpfs -o noexec,mode=1777 quillbax-noexec "$1"; }

# With nothing mounted noexec: whatever this machine's answer is, 0 or 1 (with the reason).
expected=$(check_i386)
echo "with nothing mounted noexec: $(echo "$expected" | tr '\n' ' ')"
check "with nothing mounted noexec: an answer, yes or no" \
  grep -qx '[01]' <<<"$(sed -n 1p <<<"$expected")"
same_answer() {
  local answer
  answer=$(check_i386 "$@")
  echo "$answer"
  test "$answer" = "$expected"
}

noexec "$work/noexec-tmpdir"
check "TMPDIR forbids execution: the same answer" same_answer TMPDIR="$work/noexec-tmpdir"
# The check helper's log is in /tmp: it goes before /tmp is covered, and comes back in the new one.
rm -f "$check_log"
noexec /tmp
check "/tmp forbids execution: the same answer" same_answer -u TMPDIR
check "/tmp and TMPDIR forbid execution: the same answer" same_answer TMPDIR="$work/noexec-tmpdir"

# Every folder the script may try: the temporary ones and the checkout.
noexec /var/tmp
noexec /dev/shm
# Recursively: mounts inside it (the stand-ins) keep their own flags.
mount --rbind "$source" "$source"
mount -o remount,bind,noexec "$source"
cannot_tell() {
  local out
  out=$(check_i386 "$@")
  echo "$out"
  [ "$(sed -n 1p <<<"$out")" = 2 ] &&
    grep -q 'cannot tell whether this kernel runs 32-bit Linux programs' <<<"$out" &&
    grep -q '/tmp: execution forbidden, EACCES' <<<"$out" &&
    grep -q "$source: execution forbidden, EACCES" <<<"$out" &&
    ! grep -q 'do not run' <<<"$out"
}
check "no folder lets a program run: cannot tell, status 2, each folder's reason" \
  cannot_tell -u TMPDIR
stops() {
  full_run "$work/noexec.log" -u TMPDIR
  [ "$(head -n 1 "$work/noexec.log")" = 2 ] && grep -q 'cannot tell' "$work/noexec.log"
}
check "no folder lets a program run: the whole set-up stops with the reason" stops
check "no folder lets a program run: nothing changed" changed_nothing

checks_done
