#!/usr/bin/env bash
# Installs what is missing, builds, and starts Parzello (with a file, if given).
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
install_missing "${BUILD_PACKAGES[@]}"
build_release
exec "$BUILD/app/parzello" "$@"
