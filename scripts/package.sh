#!/usr/bin/env bash
# Installs what is missing, builds what the Debian package holds (the
# program and its documents, not the tests) and writes
# build/parzello_VERSION_ARCH.deb.
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
install_missing "${BUILD_PACKAGES[@]}" "${PACKAGE_PACKAGES[@]}"
build_release package_contents
cd "$BUILD"
cpack -G DEB
