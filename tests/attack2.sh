#!/bin/bash
# The batch command line on names and files a script may hand it: the
# result's name given to --join, a named pipe, device or folder as the
# source or as a part, and a split killed outright halfway (no part 1 with
# a partial set; the next run clears what the killed one left).
# Usage: attack2.sh PARZELLO_BINARY
set -u
BIN="$1"
fail() { echo "FAILED: $*"; exit 1; }
DIR="$(mktemp -d)"
# Whatever the program keeps in a home stays in one of its own.
export HOME="$(mktemp -d)"
export XDG_CONFIG_HOME="$HOME/.config"
trap 'rm -rf "$DIR" "$HOME"' EXIT
run() { # run ARGS... ; exit code in RC, both streams in ERR
  RC=0
  ERR="$(timeout 30 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LC_ALL= LANG=en_US.UTF-8 \
    "$BIN" "$@" </dev/null 2>&1)" || RC=$?
}
cd "$DIR" || exit 1
head -c 300000 /dev/urandom >a.bin
mkdir out
run --split a.bin --size 100K --into out --quiet
[ "$RC" = 0 ] || fail "split: $RC $ERR"
run --join out/a.bin --into . --force
[ "$RC" = 0 ] || fail "--join with the result's name exited $RC: $ERR"
run --join a.bin
[ "$RC" = 1 ] && grep -qF "$DIR/a.bin.dd0001" <<<"$ERR" || fail "--join of a name without parts: $RC $ERR"
echo "join: the result's name stands for its set"

mkfifo pipe && mkfifo p.dd0001 && mkdir folder
for source in pipe /dev/zero; do
  run --split "$source" --size 1K
  [ "$RC" = 1 ] && grep -q 'not a regular file' <<<"$ERR" || fail "--split $source: $RC $ERR"
done
run --split folder --size 1K
[ "$RC" = 1 ] && grep -q "folder'\$" <<<"$ERR" && grep -q 'This is a folder, not a file' <<<"$ERR" \
  || fail "--split folder: $RC $ERR"
run --join p.dd0001
[ "$RC" = 1 ] && grep -q 'not a regular file' <<<"$ERR" || fail "--join of a pipe part: $RC $ERR"
echo "a pipe and a device are named as not regular files, a folder as a folder"

# Killed outright while parts are written: only hidden temporaries stay.
head -c 200000000 /dev/zero >big.bin
for delay in 0.01 0.03 0.06 0.1 0.15; do
  env -u DISPLAY QT_QPA_PLATFORM= "$BIN" --split big.bin --size 7M --quiet </dev/null >/dev/null 2>&1 &
  pid=$!
  sleep "$delay"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  if [ -e big.bin.dd0001 ]; then
    [ "$(cat big.bin.dd* | wc -c)" = 200000000 ] || fail "killed after ${delay}s: part 1 with a partial set: $(ls)"
    rm -f big.bin.dd*
  fi
  # Parts 2 and on without part 1 may stay from a kill while the set is
  # named; the next split replaces them.
  ls -A | grep -v -e '^\.big\.bin\..*\.parzello-tmp$' -e '^big\.bin\.dd0...$' -e '^\.big\.bin\.pzlk$' \
    -e '^a\.bin' -e '^out$' -e '^pipe$' -e '^p\.dd0001$' -e '^folder$' -e '^big\.bin$' \
    && fail "killed after ${delay}s left the files above"
done
run --split big.bin --size 7M --quiet --force
[ "$RC" = 0 ] || fail "split after a killed one: $RC $ERR"
[ -z "$(ls -A | grep 'parzello-tmp$')" ] || fail "temporaries of a killed split stayed: $(ls -A)"
[ "$(ls big.bin.dd* | wc -l)" = 28 ] || fail "split after a killed one: $(ls)"
echo "a killed split leaves no part 1 with a partial set; the next run clears its temporaries"
