#!/usr/bin/env bash
# Pictures of the main window with its home page on a fresh account set, logged in as the built-in
# operator, at 1024x768 and 1920x1080, under a virtual X server (Xvfb). Writes
# build/screenshots/main_<width>x<height>[_<tab>].png, and the report pages on the benchmark's
# account set of scale S when it exists (<menu entry>_1024x768.png). Not part of the test suite.
#
# Needs: xvfb (Xvfb, xvfb-run), xauth, fonts-noto-cjk; the build folder (default build/, or $1).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
out="$build/screenshots"

if [ ! -x "$build/bin/ximo-screenshot" ]; then
    cmake -S . -B "$build" -G Ninja >/dev/null
    cmake --build "$build" -j2 --target ximo-screenshot xm_databases
fi
mkdir -p "$out"

for size in 1024x768 1920x1080; do
    # The home page opens on 出入库管理; the other three tabs are taken at the large size too.
    tabs="2"
    [ "$size" = 1920x1080 ] && tabs="0 1 2 3"
    for tab in $tabs; do
        name="main_${size}"
        [ "$tab" != 2 ] && name="${name}_tab${tab}"
        xvfb-run -a -s "-screen 0 ${size}x24 -dpi 96" env QT_QPA_PLATFORM=xcb \
            "$build/bin/ximo-screenshot" "$build/bin" "$out/$name.png" "$tab"
    done
done
# The report pages on the benchmark's small account set, when scripts/bench.sh S has made it.
shotdb="$build/bench/S/data/bench_S.FDB"
if [ -f "$shotdb" ]; then
    for entry in mmViewStock mmJXCSUM mmJXCDetail mmInOutDetailByUnit; do
        xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" env QT_QPA_PLATFORM=xcb \
            "$build/bin/ximo-screenshot" "$build/bin" "$out/${entry}_1024x768.png" 2 "$entry" "$shotdb"
    done
fi
ls -l "$out"
