#!/usr/bin/env bash
# Sets up, builds and starts the program on the embedded engine (no database server needed).
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh
exec build/bin/ximo "$@"
