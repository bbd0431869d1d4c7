#!/usr/bin/env bash
# Configures and builds the program folder build/bin (program, data/, Backup/, GridDB/, Reports/, Excel/).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j2
