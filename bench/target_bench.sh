#!/usr/bin/env bash
# Onto another file system and off it: a split of a file on this folder's
# file system (ext4 here) into a loop-mounted XFS and into a tmpfs, against
# `split -b` writing there, and the join back into the first folder against
# `cat`. Bytes written to the XFS target are read from its loop device's
# write statistics (/sys/block/loopN/stat, sectors of 512 bytes), as
# /proc/PID/io counts nothing on tmpfs. Not a test; needs root (mounts).
# Usage: bench/target_bench.sh PARZELLO_BINARY [SIZE_MIB=1024] [PART_MIB=100]
set -euo pipefail
BIN="$(realpath "$1")"
SIZE_MIB="${2:-1024}"
PART_MIB="${3:-100}"
[ "$(id -u)" -eq 0 ] || { echo "needs root: it mounts an XFS image and a tmpfs"; exit 1; }
WORK="$(mktemp -d "${TMPDIR:-/var/tmp}/parzello-bench.XXXXXX")"
cleanup() {
  for m in "$WORK/xfs" "$WORK/tmpfs"; do mountpoint -q "$m" && umount "$m"; done
  rm -rf "$WORK"
}
trap cleanup EXIT
mkdir "$WORK/src" "$WORK/xfs" "$WORK/tmpfs" "$WORK/back"
truncate -s $((SIZE_MIB * 3 + 512))M "$WORK/xfs.img"
mkfs.xfs -q "$WORK/xfs.img"
mount -o loop "$WORK/xfs.img" "$WORK/xfs"
mount -t tmpfs -o size=$((SIZE_MIB * 2 + 64))m tmpfs "$WORK/tmpfs"
LOOP="$(basename "$(findmnt -no SOURCE "$WORK/xfs")")"
head -c "${SIZE_MIB}M" /dev/urandom >"$WORK/src/data.bin"
echo "source: $SIZE_MIB MiB on $(stat -fc %T "$WORK/src"), parts of $PART_MIB MiB"

written_mib() { # sectors written to the XFS loop device, in MiB
  awk '{ printf "%d", $7 * 512 / 1048576 }' "/sys/block/$LOOP/stat"
}
timed() { # timed LABEL COMMAND...: wall seconds, and MiB written to XFS for an XFS target
  local before after start end
  sync; echo 3 >/proc/sys/vm/drop_caches
  before="$(written_mib)"
  start="$(date +%s.%N)"
  "${@:2}" >/dev/null
  sync
  end="$(date +%s.%N)"
  after="$(written_mib)"
  printf '%-40s %7.2f s  %6d MiB written to XFS\n' "$1" "$(echo "$end - $start" | bc)" $((after - before))
}

for target in xfs tmpfs; do
  T="$WORK/$target"
  timed "split -b into $target (warm-up)" split -b "${PART_MIB}M" -a 4 --numeric-suffixes=1 "$WORK/src/data.bin" "$T/gnu."
  rm -f "$T"/gnu.*
  timed "parzello --split into $target" "$BIN" --split "$WORK/src/data.bin" --size "${PART_MIB}M" --into "$T" --quiet
  timed "split -b into $target" split -b "${PART_MIB}M" -a 4 --numeric-suffixes=1 "$WORK/src/data.bin" "$T/gnu."
  for n in 0001 0002; do cmp -s "$T/data.bin.dd$n" "$T/gnu.$n" || { echo "part $n differs"; exit 1; }; done
  rm -f "$T"/gnu.*
  timed "parzello --join off $target" "$BIN" --join "$T/data.bin.dd0001" --into "$WORK/back" --quiet --force
  timed "cat off $target" bash -c "cat '$T'/data.bin.dd* >'$WORK/back/cat.bin'"
  cmp -s "$WORK/back/data.bin" "$WORK/src/data.bin" || { echo "the join differs"; exit 1; }
  rm -f "$T"/data.bin.dd* "$WORK/back"/*
done
