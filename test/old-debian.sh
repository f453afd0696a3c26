#!/usr/bin/env bash
# Usage: old-debian.sh LINUX_PROGRAM WORK_DIR
# The released Linux program on the oldest Debian release that Debian's archive serves
# (bullseye, with glibc 2.31), in a chroot: it runs, and patches a stand-in game there. The
# chroot is made once with debootstrap and kept in /var/cache/quillbax (about 220 MB). Needs
# root; exits 77 (skipped) without it.
set -euo pipefail
program=$(realpath "$1")
work=$(mkdir -p "$2" && cd "$2" && pwd)
release=bullseye
cache=/var/cache/quillbax
root=$cache/$release
[ "$(id -u)" = 0 ] || { echo "old-debian: needs root for a chroot; skipped"; exit 77; }

# The chroot and the folder inside it are the machine's, not this build's: two checkouts' runs
# (ctest's lock holds only within one) take turns.
mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9

if [ ! -f "$root/.complete" ]; then
  command -v debootstrap >/dev/null || { echo "old-debian: debootstrap is missing (tools/install-deps)"; exit 1; }
  mirror=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 2>/dev/null |
           awk '$2 == "bookworm" && !seen { print $1; seen = 1 }')
  # debootstrap mounts /proc (and more) inside the chroot it makes. Run in a mount namespace of
  # its own, those mounts go with it however it ends (ctest's time-out kills it mid-way); a
  # partial chroot that an older run left mounted is unmounted before it is removed, so that
  # rm never walks into a live /proc.
  if [ -d "$root.partial" ]; then
    awk -v under="$root.partial/" 'index($2, under) == 1 { print $2 }' /proc/self/mounts |
      sort -r | while read -r point; do umount -l "$point"; done
    rm -rf --one-file-system "$root.partial"
  fi
  echo "old-debian: making a $release chroot in $root (once)"
  unshare --mount --propagation private \
    debootstrap --variant=minbase "$release" "$root.partial" "${mirror:-http://deb.debian.org/debian/}" \
    >"$work/debootstrap.log" 2>&1 || { tail -20 "$work/debootstrap.log"; exit 1; }
  touch "$root.partial/.complete"
  rm -rf "$root"
  mv "$root.partial" "$root"
fi

inside=/tmp/quillbax-old-debian
rm -rf "$root$inside"
trap 'rm -rf "$root$inside"' EXIT
. "$(dirname "$0")/stand_in_prefix.sh"
make_stand_in_prefix "$root$inside/prefix" registered
game=$stand_in_game
cp "$program" "$root$inside/quillbax_ptch"

. "$(dirname "$0")/checks.sh"
# Read whole, not through `head`: under pipefail, ldd ending on a closed pipe would end this script
# without a word.
libc=$(chroot "$root" /usr/bin/ldd --version 2>&1) || { echo "old-debian: ldd in the chroot: $libc"; exit 1; }
echo "   ($release: ${libc%%$'\n'*})"
check "the chroot is $release" grep -q "^11\." "$root/etc/debian_version"
check "it runs there" sh -c 'chroot "$0" "$1/quillbax_ptch" --version | grep -q "^quillbax_ptch "' "$root" "$inside"
status=0
# In a UTF-8 locale (Debian's C.UTF-8): in C, whose set is ASCII, the message is in Latin letters.
chroot "$root" env -i HOME=/root LANG=C.UTF-8 "$inside/quillbax_ptch" --prefix "$inside/prefix" </dev/null \
  >"$work/stdout" 2>"$work/stderr" || status=$?
check "it patches a stand-in game there (exit $status)" test "$status" = 0
check "the game was patched" \
  test "$(dd if="$game" bs=1 skip=1206701 count=9 status=none)" = ":/QUILL/M"
check "the success message, in UTF-8" grep -qF "*** Подключена Музыка в Игре ***" "$work/stdout"
checks_done
