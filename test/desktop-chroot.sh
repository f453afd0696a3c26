#!/usr/bin/env bash
# Usage: desktop-chroot.sh WORK_DIR
# Makes, once, the Debian 13 (trixie) chroot in which the desktop tests run the dialog tools
# players have there: zenity 4 (GTK 4) and kdialog on KDE Frameworks 6. It is made with
# debootstrap from the machine's own Debian mirror and kept in /var/cache/quillbax/trixie-desktop
# (about 1 GB; a few minutes to make), so later runs find it ready. Needs root; exits 77
# (skipped), saying why, without root or where the archive cannot be reached; fails where the
# archive is reached and the chroot still cannot be made.
set -euo pipefail
[ "$(id -u)" = 0 ] || { echo "desktop-chroot: needs root for a chroot; skipped"; exit 77; }
work=$(mkdir -p "$1" && cd "$1" && pwd)
release=trixie
cache=/var/cache/quillbax
root=$cache/$release-desktop
# What the tests need inside; a change here makes the chroot again.
packages="zenity kdialog dbus fonts-dejavu-core"
stamp="$release: $packages"

mkdir -p "$cache"
exec 9>"$cache/.$release-desktop.lock"
flock 9
if [ -f "$root/.complete" ] && [ "$(cat "$root/.complete")" = "$stamp" ]; then
  echo "desktop-chroot: $root is ready"
  exit 0
fi
command -v debootstrap >/dev/null || { echo "desktop-chroot: debootstrap is missing (tools/install-deps)"; exit 1; }
mirror=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 2>/dev/null |
         awk '$2 == "bookworm" && !seen { print $1; seen = 1 }')
mirror=${mirror:-http://deb.debian.org/debian/}
if ! wget -q -T 20 -O /dev/null "${mirror%/}/dists/$release/Release"; then
  echo "desktop-chroot: the Debian archive ($mirror) cannot be reached, so no $release chroot; skipped"
  exit 77
fi

partial=$root.partial
cleanup() {
  for mount in "$partial/proc" "$partial/dev/pts" "$partial/dev"; do
    mountpoint -q "$mount" && umount -l "$mount"
  done
  return 0
}
trap cleanup EXIT
cleanup
rm -rf "$partial"
echo "desktop-chroot: making a $release chroot in $root (once)"
log=$work/debootstrap.log
debootstrap --variant=minbase "$release" "$partial" "$mirror" >"$log" 2>&1 ||
  { tail -20 "$log"; echo "desktop-chroot: debootstrap failed"; exit 1; }
mount -t proc proc "$partial/proc"
mount --bind /dev "$partial/dev"
mount --bind /dev/pts "$partial/dev/pts"
# shellcheck disable=SC2086
chroot "$partial" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -q --no-install-recommends $packages >>"$log" 2>&1 ||
  { tail -20 "$log"; echo "desktop-chroot: installing $packages failed"; exit 1; }
chroot "$partial" apt-get clean
cleanup
printf '%s\n' "$stamp" >"$partial/.complete"
rm -rf "$root"
mv "$partial" "$root"
echo "desktop-chroot: $root is ready"
