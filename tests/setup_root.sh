#!/usr/bin/env bash
# The set-up's package step with stand-ins for id, dpkg-query, apt-get and
# sudo: as root apt-get runs directly, as a user through sudo, a user
# without sudo gets the command to run as root, and nothing missing asks
# for nothing.
set -euo pipefail
SETUP="$1/scripts/setup.sh"
STUBS="$(mktemp -d)"
trap 'rm -rf "$STUBS"' EXIT
fail() { echo "FAILED: $*"; exit 1; }

stub() { printf '#!/bin/sh\n%s\n' "$2" >"$STUBS/bin/$1"; chmod 755 "$STUBS/bin/$1"; }
# Runs install_missing PACKAGES as user $1 (uid), with or without sudo ($2).
run() {
  rm -rf "$STUBS/bin"; mkdir -p "$STUBS/bin"; : >"$STUBS/log"
  stub id "echo $1"
  stub dpkg-query 'case "$*" in *present*) echo "install ok installed";; *) exit 1;; esac'
  stub apt-get "echo \"apt-get \$*\" >>'$STUBS/log'"
  [ "$2" = sudo ] && stub sudo "echo \"sudo \$1\" >>'$STUBS/log'; exec \"\$@\""
  local code=0
  PATH="$STUBS/bin:/usr/bin:/bin" bash -c "source '$SETUP'; install_missing ${*:3}" >"$STUBS/out" 2>&1 || code=$?
  return $code
}

run 0 none present-a missing-b || fail "as root: $(cat "$STUBS/out")"
grep -qx 'apt-get install -y --no-install-recommends missing-b' "$STUBS/log" || fail "as root: $(cat "$STUBS/log")"
grep -q sudo "$STUBS/log" && fail "root used sudo"

run 1000 sudo present-a missing-b missing-c || fail "as a user: $(cat "$STUBS/out")"
[ "$(grep -c '^sudo ' "$STUBS/log")" = 2 ] || fail "sudo was used for more than the install: $(cat "$STUBS/log")"
grep -qx 'sudo apt-get' "$STUBS/log" && grep -qx 'sudo env' "$STUBS/log" || fail "apt-get ran without sudo"
grep -qx 'apt-get install -y --no-install-recommends missing-b missing-c' "$STUBS/log" || fail "$(cat "$STUBS/log")"

run 1000 none present-a missing-b && fail "a user without sudo went on"
grep -q 'apt-get install --no-install-recommends missing-b' "$STUBS/out" || fail "no advice: $(cat "$STUBS/out")"
[ ! -s "$STUBS/log" ] || fail "apt-get ran without root"

run 1000 none present-a || fail "nothing missing still failed: $(cat "$STUBS/out")"
[ ! -s "$STUBS/log" ] || fail "nothing missing still ran apt-get"
echo "packages install as root directly, as a user through sudo for that step alone"
