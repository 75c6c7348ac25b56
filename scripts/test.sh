#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
build_release
cd "$BUILD"
# Two at a time: tests that share something take turns (RESOURCE_LOCK in
# tests/CMakeLists.txt).
ctest -j2 --output-on-failure --timeout 600
