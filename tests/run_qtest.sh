#!/usr/bin/env bash
# Runs one QtTest program for ctest. ctest shows a passing test's output only
# with -V, so a program whose cases skip would pass silently: here the skips'
# reasons go to the closing report, and a program none of whose cases ran is
# "Skipped" (exit 77); one whose other cases passed still passes. As
# root a case may skip only for what the machine lacks (see skip-lib.sh);
# any other skip fails the program. Usage: run_qtest.sh TEST_NAME PROGRAM...
set -uo pipefail
source "$(dirname "$0")/skip-lib.sh"
NAME="$1"
shift
LOG="$(mktemp)"
PROGRAM=
trap '[ -n "$PROGRAM" ] && kill "$PROGRAM" 2>/dev/null; rm -f "$LOG"' EXIT
trap 'exit 1' TERM INT HUP   # ctest's timeout: the program goes too

# The program dies with this script, also when ctest kills it at a timeout.
DIE_WITH_US=()
command -v setpriv >/dev/null && DIE_WITH_US=(setpriv --pdeathsig KILL --)
"${DIE_WITH_US[@]}" "$@" >"$LOG" 2>&1 &
PROGRAM=$!
wait "$PROGRAM"
CODE=$?
PROGRAM=
cat "$LOG"
if [ "$CODE" -gt 128 ]; then
  echo "FAILED: $NAME ended by signal $((CODE - 128))"
  exit 1
fi
[ "$CODE" -eq 0 ] || exit "$CODE"

# QtTest's line for a skipped case: "SKIP   : TestClass::case(row) reason".
mapfile -t SKIPS < <(sed -n 's/^SKIP   : [^:]*::\(.*\)$/\1/p' "$LOG")
[ "${#SKIPS[@]}" -gt 0 ] || exit 0
FORBIDDEN=0
for skip in "${SKIPS[@]}"; do
  reason="${skip#*) }"
  if ! skip_allowed "$reason"; then
    echo "FAILED: $skip  (run as root, this case must run)"
    FORBIDDEN=1
  fi
done
[ "$FORBIDDEN" -eq 0 ] || exit 1
printf 'SKIPPED: %s\n' "${SKIPS[@]}"
record_skips "$NAME" "${SKIPS[@]}"
# "Totals: 5 passed, 0 failed, 1 skipped, ...": initTestCase and
# cleanupTestCase count as passes of their own.
PASSED=$(sed -n 's/^Totals: \([0-9]*\) passed.*/\1/p' "$LOG" | tail -1)
[ "${PASSED:-0}" -gt 2 ] && exit 0
exit 77
