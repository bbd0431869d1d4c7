#!/usr/bin/env bash
# Sets up, builds and makes the Debian package build/ximo_<version>_amd64.deb (CPack, packaging/).
# Install it with: sudo apt install ./build/ximo_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
cd build
cpack -G DEB
ls -l ximo_*_amd64.deb
