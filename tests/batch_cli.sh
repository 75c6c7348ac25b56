#!/bin/bash
# The batch command line, run as a user would, with no display at all: exit
# codes, refusals, --force, --delete-parts, a stop by Ctrl+C mid-run, and
# parts byte for byte what split -b writes.
# Usage: batch_cli.sh PARZELLO_BINARY PLANTED_LIBRARY
set -u
BIN="$1"
PLANTED="$2"
source "$(dirname "$0")/skip-lib.sh"
source "$(dirname "$0")/slow-lib.sh"
fail() { echo "FAILED: $*"; exit 1; }
DIR="$(mktemp -d)"
cleanup() {
  mountpoint -q "$DIR/w/stick" && umount "$DIR/w/stick"
  slow_cleanup
  rm -rf "$DIR"
}
trap cleanup EXIT
# The program's settings and anything else it keeps stay in here.
export HOME="$DIR/home" XDG_CONFIG_HOME="$DIR/home/.config"
mkdir -p "$HOME"
run() { # run ARGS... ; exit code in RC, stdout in OUT, stderr in ERR
  RC=0
  timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM LC_ALL= LANG=en_US.UTF-8 \
    "$BIN" "$@" >"$DIR/out" 2>"$DIR/err" </dev/null || RC=$?
  OUT="$(cat "$DIR/out")"; ERR="$(cat "$DIR/err")"
}
expect() { local want="$1"; shift; run "$@"; [ "$RC" = "$want" ] || fail "parzello $* exited $RC, not $want: $ERR"; }

mkdir "$DIR/w" && cd "$DIR/w" || exit 1
head -c 2500000 /dev/urandom >a.bin
expect 0 --split a.bin --size 1M
[ -z "$ERR" ] || fail "standard error is no terminal, yet got: $ERR"
split -b 1048576 -a 4 --numeric-suffixes=1 a.bin gnu.
for n in 0001 0002 0003; do cmp -s "a.bin.dd$n" "gnu.$n" || fail "part $n differs from split -b"; done
[ "$(ls -A | grep -vc '^gnu\.')" = 4 ] || fail "more than the parts beside the source: $(ls -A)"
echo "split: parts as split -b writes them, no lock left"

mkdir out
expect 0 --split a.bin --parts 4 --into out --quiet
[ "$(ls out)" = "$(printf 'a.bin.dd0001\na.bin.dd0002\na.bin.dd0003\na.bin.dd0004')" ] || fail "--into: $(ls -A out)"
[ -z "$OUT" ] || fail "--quiet printed: $OUT"
expect 3 --split a.bin --parts 3 --into out
grep -q 'already holds parts of this name (--force replaces them)' <<<"$ERR" || fail "a split over a set without --force: $ERR"
[ "$(ls out | wc -l)" = 4 ] || fail "a refused split touched the old set: $(ls out)"
expect 0 --split a.bin --parts 3 --into out --force
grep -q '^3 parts of 833,334 bytes' <<<"$OUT" || fail "--parts did not print its count: $OUT"
[ "$(ls out | wc -l)" = 3 ] || fail "the old set in the target was not replaced: $(ls out)"

# A process that may open few files still splits into many parts: it keeps
# no more parts open than it may (with 16 files, 32 parts used to fail with
# "Too many open files").
mkdir few
RC=0
(ulimit -n 16 && run --split a.bin --size 12K --into few --quiet && exit "$RC") || RC=$?
[ "$RC" = 0 ] || fail "a split with 16 files allowed exited $RC: $(cat "$DIR/err")"
[ "$(ls few | wc -l)" = 204 ] || fail "a split with 16 files allowed made $(ls few | wc -l) parts"
cat few/a.bin.dd* | cmp -s - a.bin || fail "a split with 16 files allowed: the parts do not join to the file"
echo "split: a process that may open only 16 files still makes 204 parts"

expect 2 --frob
grep -q "Unknown option 'frob'" <<<"$ERR" || fail "unknown option: $ERR"
expect 2 --split a.bin
expect 2 --split a.bin --size 1.5M
echo "usage errors give 2"

# A join that would replace a file is refused without --force.
expect 3 --join out/a.bin.dd0002 --into .
grep -q 'already exists' <<<"$ERR" || fail "refusal without --force: $ERR"
cp a.bin keep.bin
expect 0 --join out/a.bin.dd0002 --into . --force --delete-parts
cmp -s a.bin keep.bin || fail "--force: the joined file differs"
[ -z "$(ls -A out)" ] || fail "--delete-parts left: $(ls -A out)"
expect 1 --join out/a.bin.dd0001
echo "join: refused without --force, replaced with it, parts deleted on request"

# Another run on the set: refused before anything is written.
flock -n .a.bin.pzlk sleep 20 &
HOLDER=$!
sleep 0.3
expect 3 --split a.bin --size 1M --force
grep -q 'is being processed in another window' <<<"$ERR" || fail "a set in use: $ERR"
if grep -q 'processing aborted' <<<"$ERR"; then fail "a set in use is refused, not aborted: $ERR"; fi
kill "$HOLDER"; wait "$HOLDER" 2>/dev/null
rm -f .a.bin.pzlk # made by flock, not by us
grep -q 'a.bin.dd0001' <<<"$(ls)" || fail "a refused split deleted the old set"
echo "a set in use gives 3"

# Too little space in the target: a tmpfs of 1 MiB, which only root can mount.
if [ "$(id -u)" -ne 0 ]; then
  skip_case "too little space in the target: mounting a small tmpfs needs root"
else
  mkdir stick
  mount -t tmpfs -o size=1m tmpfs stick || fail "mount refused a small tmpfs"
  expect 3 --split a.bin --size 1M --into stick
  [ -z "$(ls -A stick)" ] || fail "a split refused for space wrote: $(ls -A stick)"
  echo "too little space in the target gives 3"
fi

# A copy of the program in a folder anyone may write to, run by root, loads
# nothing another user put beside it: not libraries under the names of the
# modules older versions opened, nor where their install put them. Each
# planted library leaves a mark once it is loaded.
mkdir -m 1777 shared && mkdir -p shared/lib/parzello && cp "$BIN" shared/parzello
for module in shared/parzello-program.so shared/parzello-window.so shared/lib/parzello/parzello-program.so \
              shared/lib/parzello/parzello-window.so; do
  cp "$PLANTED" "$module"
done
# A qt.conf and plugin folders there too, for Qt to read instead of its own.
mkdir -p shared/platforms shared/plug/platforms shared/plug/iconengines
printf '[Paths]\nPrefix=%s\nPlugins=plug\nTranslations=plug\n' "$DIR/w/shared" > shared/qt.conf
cp shared/qt.conf shared/qt6.conf
[ "$(id -u)" -ne 0 ] || chown -R 65534:65534 shared/lib shared/*.so shared/*.conf shared/platforms shared/plug
export PLANTED_MARK="$DIR/planted-ran"
PROGRAM="$BIN"
BIN="$DIR/w/shared/parzello"
expect 0 --version
expect 0 --split a.bin --size 1M --into shared --quiet
cmp -s shared/a.bin.dd0001 a.bin.dd0001 || fail "the copy split otherwise"
# Qt looks for its plugins beside the program too: the window does not open
# there, and says why; nothing was loaded.
RC=0
(cd shared && QT_QPA_PLATFORM=offscreen QT_DEBUG_PLUGINS=1 LANG=en_US.UTF-8 timeout 5 ./parzello >"$DIR/out" 2>&1) || RC=$?
[ "$RC" = 1 ] || fail "the copy's window in a shared folder was not refused (exit $RC): $(cat "$DIR/out")"
grep -q "other users can change: Qt loads its plugins from there. Folder: $DIR/w/shared" "$DIR/out" \
  || fail "the refusal does not name the folder: $(cat "$DIR/out")"
! grep -q 'checking directory path' "$DIR/out" || fail "Qt looked for plugins before the refusal"
[ ! -e "$PLANTED_MARK" ] || fail "a copy in a shared folder ran a library planted beside it"
# The batch forms load no plugins, and read Qt's folders from the program,
# not from the planted qt.conf: --help in German finds Qt's own texts.
LANG=de_DE.UTF-8 "$BIN" --help >"$DIR/out" 2>&1 || fail "--help from the shared folder failed: $(cat "$DIR/out")"
grep -q 'Zeigt Hilfe zu den Kommandozeilenoptionen an' "$DIR/out" || fail "--help did not find Qt's German texts: $(head -5 "$DIR/out")"
# The same copy in a folder of its own below the shared one opens.
mkdir -m 0755 own && cp "$BIN" own/parzello
RC=0
(cd own && QT_QPA_PLATFORM=offscreen LANG=en_US.UTF-8 timeout 5 ./parzello >"$DIR/out" 2>&1) || RC=$?
[ "$RC" = 124 ] || fail "the copy's window in a folder of its own did not stay up (exit $RC): $(cat "$DIR/out")"
BIN="$PROGRAM"
echo "a copy in a shared folder: --version and a split load nothing planted beside it, nor read its qt.conf; the window is refused there"

# Ctrl+C mid-run: the run is slowed down (slow-lib.sh), so the signal surely
# comes while it copies; it stops as Stop does.
if ! slow_prepare; then
  skip_case "$SLOW_LACKS"
  echo "PASSED"
  exit 0
fi
echo "runs slowed down by: $SLOW_WAY"
head -c 64M /dev/urandom >big.bin
expect 0 --split big.bin --size 4M
mkdir joined
for signal in INT TERM HUP; do
  run_slowly env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM --default-signal=INT LC_ALL= LANG=en_US.UTF-8 \
    "$BIN" --join big.bin.dd0001 --into "$DIR/w/joined" >/dev/null 2>"$DIR/err" &
  APP=$!
  # The temporary appears once the run copies.
  for _ in $(seq 300); do compgen -G 'joined/.big.bin.*parzello-tmp' >/dev/null && break; sleep 0.1; done
  compgen -G 'joined/.big.bin.*parzello-tmp' >/dev/null || fail "SIG$signal: the join never started"
  kill -"$signal" "$APP"
  RC=0; timeout 60 tail --pid="$APP" -f /dev/null; wait "$APP" || RC=$?
  [ "$RC" = 1 ] || fail "SIG$signal: exit code $RC: $(cat "$DIR/err")"
  [ -z "$(ls -A joined)" ] || fail "SIG$signal left: $(ls -A joined)"
  [ -z "$(ls -A . | grep -e '\.pzlk$' -e 'parzello-tmp')" ] || fail "SIG$signal left a lock or temporary: $(ls -A)"
done
echo "Ctrl+C, SIGTERM and SIGHUP stop the run: no temporary, no lock"

echo "PASSED"
