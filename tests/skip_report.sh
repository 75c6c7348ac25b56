#!/usr/bin/env bash
# ctest runs this before its tests ("begin": forget the last run's skips) and
# after them ("end": list every case that was skipped, with its reason).
# Usage: skip_report.sh begin|end SKIPS_FOLDER
set -euo pipefail
case "$1" in
  begin) rm -rf "$2"; mkdir -p "$2" ;;
  end)
    if compgen -G "$2/*" >/dev/null; then
      if [ "$(id -u)" -eq 0 ]; then
        echo "Skipped cases and why (run as root, only what the machine lacks may skip):"
      else
        echo "Skipped cases and why (run as $(id -un 2>/dev/null || id -u), not root: the cases that need root skip;"
        echo "HACKING.md, \"Cases that need root\", lists them; run as root, as CI does, to run them):"
      fi
      cat "$2"/* | sed 's/^/  /'
    else
      echo "No test case was skipped."
    fi
    ;;
esac
