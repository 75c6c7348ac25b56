# Sourced by the test scripts and by run_qtest.sh: how a test that cannot run
# here says so. A skip prints its reason, leaves it in $PARZELLO_SKIPS for the
# report at the end of ctest's run, and exits 77 (ctest's SKIP_RETURN_CODE).
# Run as root, as CI does, only what the machine lacks may skip (a reason
# that begins with "machine lacks: ", such as a kernel without vfat): a
# missing tool or a mount refused means the set-up failed, so the test fails.
MACHINE_LACKS="machine lacks: "

# True when REASON may skip a test run by this user.
skip_allowed() {
  [ "$(id -u)" -ne 0 ] || [[ "$1" == "$MACHINE_LACKS"* ]]
}

# record_skips TEST REASON...: the reasons the closing report lists.
record_skips() {
  local test="$1" reason
  shift
  [ -n "${PARZELLO_SKIPS:-}" ] || return 0
  mkdir -p "$PARZELLO_SKIPS"
  for reason in "$@"; do printf '%s: %s\n' "$test" "$reason"; done >>"$PARZELLO_SKIPS/$test"
}

# skip_case REASON: a case of the calling script cannot run here, and the
# script goes on with the others. A script whose other checks passed passes,
# its skipped case listed in the closing report; as root, a reason that is
# not the machine's lack fails it at once.
skip_case() {
  if ! skip_allowed "$1"; then
    echo "FAILED: $1 (run as root, this case must run: scripts/setup.sh installs what it needs)"
    exit 1
  fi
  echo "SKIPPED: $1"
  record_skips "$(basename "$0" .sh)" "$1"
}

# skip_test REASON: nothing of the calling script can run here: it ends as
# skipped (exit 77), or as root as failed.
skip_test() {
  local test
  test="$(basename "$0" .sh)"
  if ! skip_allowed "$1"; then
    echo "FAILED: $1 (run as root, this test must run: scripts/setup.sh installs what it needs)"
    exit 1
  fi
  echo "SKIPPED: $1"
  record_skips "$test" "$1"
  exit 77
}
