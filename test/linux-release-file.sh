#!/usr/bin/env bash
# Usage: linux-release-file.sh PROGRAM MACHINE
# The Linux program as released for MACHINE (x86-64 or aarch64): one static ELF file for that
# machine, that runs here (an aarch64 one through QEMU, registered with binfmt_misc by
# tools/install-deps). For aarch64, whose kernels use pages of 4, 16 or 64 KiB, every loaded
# segment is aligned for 64 KiB pages as readelf shows it: its alignment 0x10000 and its file
# offset and address alike modulo 64 KiB, so that each kernel can map it.
set -euo pipefail
program=$1
machine=$2
. "$(dirname "$0")/checks.sh"

case $machine in
  x86-64) kind='ELF 64-bit LSB executable, x86-64' ;;
  aarch64) kind='ELF 64-bit LSB executable, ARM aarch64' ;;
  *) echo "unknown machine: $machine"; exit 2 ;;
esac
check "one static $machine file" \
  sh -c 'file -b "$1" | tee /dev/stderr | grep "^$2" | grep -q "statically linked"' sh "$program" "$kind"
check "no interpreter asked for" sh -c '! readelf -lW "$1" | grep -q INTERP' sh "$program"
check "runs here" sh -c '"$1" --version | grep -q "^quillbax_ptch "' sh "$program"

# load_segments: "OFFSET VADDR ALIGN" for each LOAD line of readelf's program headers.
load_segments() { readelf -lW "$program" | awk '$1 == "LOAD" { print $2, $3, $NF }'; }
aligned_for() {  # aligned_for PAGE: every loaded segment mappable with pages of PAGE bytes
  local offset vaddr align count=0
  readelf -lW "$program"
  while read -r offset vaddr align; do
    count=$((count + 1))
    ((align >= $1 && align % $1 == 0)) || { echo "LOAD at $vaddr: alignment $align"; return 1; }
    (((offset - vaddr) % $1 == 0)) || { echo "LOAD at $vaddr: offset $offset apart"; return 1; }
  done < <(load_segments)
  ((count > 0))
}
if [ "$machine" = aarch64 ]; then
  for page in 4096 16384 65536; do
    check "loaded segments aligned for $((page / 1024)) KiB pages" aligned_for "$page"
  done
fi
checks_done
