#!/usr/bin/env bash
# Installs what is missing, builds the program (not the tests: test.sh builds
# those), and starts Parzello (with a file, if given).
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
install_missing "${BUILD_PACKAGES[@]}"
build_release parzello
exec "$BUILD/app/parzello" "$@"
