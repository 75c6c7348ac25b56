# Sourced by the real-window scripts: a private X server, a scratch folder,
# and helpers that start the program (BIN), drive its windows by keyboard
# and mouse, and close it (APP is its pid). Sets DISPLAY and WORK; everything
# is cleaned up on exit. A script may define its own fail before or after
# sourcing this; the one here says why, with a screenshot into SHOTS.
#
# With XVFB_ATSPI set, the script runs under a session bus of its own with
# the accessibility bus (what a screen reader reads, through PYTHON's
# pyatspi): the first pass checks the tools and runs the script again under
# dbus-run-session, which ends with it.
PYTHON=/usr/bin/python3   # Debian's python, which has pyatspi
ATSPI_LAUNCHER=/usr/libexec/at-spi-bus-launcher
if [ -n "${XVFB_ATSPI:-}" ] && { [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ -z "${ATSPI_INNER:-}" ]; }; then
  source "$(dirname "${BASH_SOURCE[0]}")/skip-lib.sh"
  for tool in dbus-run-session Xvfb xdotool; do
    command -v "$tool" >/dev/null || skip_test "$tool is not installed"
  done
  [ -x "$ATSPI_LAUNCHER" ] || skip_test "at-spi2-core is not installed"
  "$PYTHON" -c 'import pyatspi' 2>/dev/null || skip_test "python3-pyatspi is not installed"
  exec env ATSPI_INNER=1 dbus-run-session -- bash "$0" "$@"
fi

MAIN_WINDOW="Parzello V2.0"
WORK="$(mktemp -d)"
cleanup() {
  [ -n "${APP:-}" ] && kill "$APP" 2>/dev/null
  [ -n "${ATSPI_BUS:-}" ] && kill "$ATSPI_BUS" 2>/dev/null
  [ -n "${XVFB:-}" ] && kill "$XVFB" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

# Xvfb picks a free display itself and writes its number to fd 3: choosing
# one here could race with another test starting its own server. Without
# -noreset it resets whenever its last client leaves, and a program that
# connects just then may never get its window shown. XVFB_EXTRA may add
# options, XVFB_SCREEN another screen size.
Xvfb -displayfd 3 -noreset -screen 0 ${XVFB_SCREEN:-1024x768x24} -nolisten tcp ${XVFB_EXTRA:-} 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
XVFB=$!
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
DISPLAY_NUM=$(head -n1 "$WORK/display")
# Settings the program remembers, and anything else kept in a home, stay in
# this run's folder.
export DISPLAY=":$DISPLAY_NUM" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$WORK" XDG_CONFIG_HOME="$WORK/config" \
  HOME="$WORK/home" XDG_CACHE_HOME="$WORK/home/.cache" XDG_DATA_HOME="$WORK/home/.local/share"
mkdir -p "$HOME"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start"; cat "$WORK/xvfb.log"; exit 1; }
if [ -n "${XVFB_ATSPI:-}" ]; then
  "$ATSPI_LAUNCHER" --launch-immediately >/dev/null 2>&1 &
  ATSPI_BUS=$!
  sleep 0.5
fi

declare -F fail >/dev/null || fail() {
  echo "FAILED (${LANG_NOW:-}): $*"
  [ -n "${SHOTS:-}" ] && save_failure_screenshot "$(basename "$0" _xvfb.sh)"
  exit 1
}

# Waits (up to $2 seconds, default 20) until the shell condition $1 holds.
wait_for() {
  local deadline=$((SECONDS + ${2:-20}))
  until eval "$1"; do
    [ $SECONDS -lt $deadline ] || return 1
    sleep 0.1
  done
}

# Number of the program's visible top-level windows.
visible_windows() { xdotool search --onlyvisible --pid "$APP" 2>/dev/null | wc -l; }

# Waits for a visible window of the program with exactly this title and
# gives it the keyboard (there is no window manager to do that).
focus_window() {
  local title="$1" id=""
  wait_for 'id=$(window_titled "$title"); [ -n "$id" ]' 30 || fail "no window titled '$title'"
  xdotool windowfocus --sync "$id"
  sleep 0.2
}

window_titled() { xdotool search --all --onlyvisible --pid "$APP" --name "^$1\$" 2>/dev/null | head -n1; }

# Starts the program with ARGS in the locale LANG_NOW, its output in
# WORK/app.log, and gives its main window the keyboard. APP_DIR is the
# folder it starts in; APP_VIA, where set, a command that runs it (such as
# slow-lib.sh's run_slowly), which must exec it so that APP is its pid.
start_program() {
  (cd "${APP_DIR:-.}" && ${APP_VIA:-exec} env LANG="$LANG_NOW" LC_ALL="$LANG_NOW" "$BIN" "$@") >"$WORK/app.log" 2>&1 &
  APP=$!
  focus_window "$MAIN_WINDOW"
}

# Closes the program with its Close button (Alt+C) and expects a clean exit.
close_program() {
  focus_window "$MAIN_WINDOW"
  xdotool key alt+c
  wait_for '! kill -0 "$APP" 2>/dev/null' 30 || fail "Close did not end the program"
  wait "$APP" || fail "the program exited with an error"
  APP=
}

# Clicks at a point of the main window (it sits at its designed place).
click_at() {
  eval "$(xdotool getwindowgeometry --shell "$(window_titled "$MAIN_WINDOW")")"
  xdotool mousemove $((X + $1)) $((Y + $2)) click 1
}

# Answers a message box with Return (or KEY, such as alt+j for "Ja"); a box
# that is still settling can lose the key, so it is pressed again until the
# box is gone.
answer() {
  local title="$1" key="${2:-Return}" attempt
  for attempt in 1 2 3 4 5; do
    focus_window "$title"
    xdotool key "$key"
    wait_for '[ -z "$(window_titled "$title")" ]' 2 && return 0
  done
  fail "the window '$title' did not close"
}

# Answers Yes to the question before a split replaces a set of its name
# (in the language of LANG_NOW).
replace_old_set() { # [LANGUAGE_OR_LOCALE]: the window's language when the locale does not say
  case "${1:-${LANG_NOW:-}}" in
    de*) answer "Teile existieren bereits" alt+j ;;
    *) answer "Parts already exist" alt+y ;;
  esac
}

# A notice with an empty caption: a visible window of the program without a
# title of its own (Qt gives it the program's name), or a finished run's
# notice, answered with Return (or KEY). Done when that window has gone
# (another may open right after it).
confirm_notice() {
  local attempt id="" key="${1:-Return}"
  wait_for 'id=$(untitled_window); [ -n "$id" ]' 60 || fail "no notice appeared"
  for attempt in 1 2 3 4 5; do
    xdotool windowfocus --sync "$id" 2>/dev/null || true
    sleep 0.2
    xdotool key "$key"
    wait_for '! xdotool search --onlyvisible --pid "$APP" 2>/dev/null | grep -qx "$id"' 2 && return 0
  done
  fail "the notice did not close"
}

untitled_window() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$APP" 2>/dev/null); do
    case "$(xdotool getwindowname "$id" 2>/dev/null)" in
      ""|Parzello|"Schneiden beendet"|"Cut finished") echo "$id"; return ;;
    esac
  done
}

# Types the folder into Qt's file dialog (Return goes there, whatever the
# completer offers), then the file's name. A dialog that is still settling
# can lose keys, so an attempt that leaves it open is made once more.
choose_in_dialog() {
  local title="$1" path="$2" attempt
  for attempt in 1 2 3; do
    focus_window "$title"
    sleep 0.5
    xdotool key ctrl+a
    xdotool type --delay 10 "$(dirname "$path")/"
    xdotool key Return
    sleep 0.5
    xdotool type --delay 10 "$(basename "$path")"
    xdotool key Return
    wait_for '[ "$(visible_windows)" -eq 1 ]' 3 && return 0
  done
  fail "the file dialog did not close"
}

# Keeps a picture of the screen for a failed check: SHOTS/TAG-failure-LANG.png.
save_failure_screenshot() {
  local shot="$SHOTS/$1-failure-${LANG_NOW%%.*}.png"
  mkdir -p "$SHOTS"
  import -window root "$shot" 2>/dev/null && echo "screenshot: $shot"
}
