#!/usr/bin/env bash
# Starts the program in a headless Wayland session (sway, no XWayland, no X
# display) and finds its window in sway's tree as a native Wayland window;
# then closes it through sway and expects a clean exit.
# Without sway it skips for a normal user and fails as root (skip-lib.sh).
# Usage: wayland_sway.sh PARZELLO_BINARY
set -euo pipefail
BIN="$1"
source "$(dirname "$0")/skip-lib.sh"
for tool in sway swaymsg; do
  command -v "$tool" >/dev/null || skip_test "$tool is not installed (Debian package sway)"
done

RUNTIME="$(mktemp -d)"   # sway's
APPDIR="$(mktemp -d)"    # the program's
SWAY= APP=
# Ends a job started through timeout: TERM, then KILL for what is left of it
# after 5 s, so that a hung program fails the test at once, not at ctest's
# timeout.
stop_job() {
  kill "$1" 2>/dev/null || return 0
  local _
  for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$1" 2>/dev/null; then
    pkill -KILL -P "$1"
    kill -KILL "$1"
  fi 2>/dev/null
  # What the ended job exits with is no verdict: the checks gave it.
  wait "$1" 2>/dev/null || true
}
cleanup() {
  if [ -n "$APP" ]; then stop_job "$APP"; fi
  if [ -n "$SWAY" ]; then stop_job "$SWAY"; fi
  rm -rf "$RUNTIME" "$APPDIR"
}
trap cleanup EXIT
fail() {
  echo "FAILED: $*"
  echo "--- sway:"; tail -n 20 "$APPDIR/sway.log" 2>/dev/null
  echo "--- parzello:"; cat "$APPDIR/app.log" 2>/dev/null
  exit 1
}
wait_for() {
  local deadline=$((SECONDS + $2))
  until eval "$1"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
}

# sway refuses to run as root: there it runs as nobody, in a runtime folder
# of nobody's own (mode 0700, as the Wayland libraries insist).
printf 'xwayland disable\n' >"$APPDIR/config"
chmod 755 "$APPDIR"; chmod 644 "$APPDIR/config"
AS=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$RUNTIME"
  AS=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
# sway keeps its buffers in shared memory: a system without /dev/shm for
# its user (a chroot that did not mount it) cannot run it.
"${AS[@]}" test -w /dev/shm || skip_test "machine lacks: a /dev/shm that sway's user may write (mount it)"
chmod 700 "$RUNTIME"
env -u DISPLAY -u WAYLAND_DISPLAY HOME="$RUNTIME" XDG_RUNTIME_DIR="$RUNTIME" WLR_BACKENDS=headless \
  WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman timeout 60 "${AS[@]}" sway -c "$APPDIR/config" \
  >"$APPDIR/sway.log" 2>&1 &
SWAY=$!
wait_for '[ -S "$RUNTIME/wayland-1" ] && ls "$RUNTIME"/sway-ipc.*.sock >/dev/null 2>&1' 15 || fail "sway did not start"
export SWAYSOCK
SWAYSOCK="$(ls "$RUNTIME"/sway-ipc.*.sock | head -n1)"

# The program finds the compositor by its socket's full path; no X display,
# no platform chosen: Qt takes Wayland by itself. Its settings (the window's
# place) go into a home of its own, not the user's.
chmod 700 "$APPDIR"
mkdir "$APPDIR/home"
env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY="$RUNTIME/wayland-1" XDG_SESSION_TYPE=wayland \
  XDG_RUNTIME_DIR="$APPDIR" HOME="$APPDIR/home" XDG_CONFIG_HOME="$APPDIR/home/.config" \
  XDG_CACHE_HOME="$APPDIR/home/.cache" XDG_DATA_HOME="$APPDIR/home/.local/share" \
  LANG=en_US.UTF-8 LC_ALL= timeout 60 "$BIN" >"$APPDIR/app.log" 2>&1 &
APP=$!

# The window: its title, its Wayland app id (the desktop entry's name) and
# the native shell, not XWayland.
title_of_tree() { swaymsg -t get_tree | grep -c '"name": "Parzello V2.0"'; }
wait_for '[ "$(title_of_tree)" -ge 1 ]' 20 || fail "no window titled 'Parzello V2.0' in sway's tree"
TREE="$(swaymsg -t get_tree)"
grep -q '"app_id": "org.parzello.Parzello"' <<<"$TREE" || fail "the window's app id is not org.parzello.Parzello"
grep -q '"shell": "xdg_shell"' <<<"$TREE" || fail "the window is not a native Wayland window"
grep -q '"shell": "xwayland"' <<<"$TREE" && fail "an XWayland window appeared"

# Asked again if a busy machine let the first request go unanswered.
for _ in 1 2 3; do
  swaymsg '[app_id="org.parzello.Parzello"] kill' >/dev/null 2>&1 || true
  wait_for '! kill -0 "$APP" 2>/dev/null' 10 && break
done
kill -0 "$APP" 2>/dev/null && fail "the window did not close"
wait "$APP" || fail "the program exited with an error"
APP=
grep -qi 'could not\|failed to' "$APPDIR/app.log" && fail "the program complained"
echo "Parzello runs natively under Wayland (sway, headless)"
