#!/usr/bin/env bash
# Pictures of the program on a fresh account set, logged in as the built-in operator, at 1024x768
# and 1920x1080, under a virtual X server (Xvfb): the main window with its home page, a new issue
# bill in its editor, the goods editor dialog, the issue bill list and a report page. Writes
# build/screenshots/<what>_<width>x<height>.png, and the report pages on the benchmark's account
# set of scale S when it exists (<menu entry>_1024x768.png). Not part of the test suite.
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

shot() {  # size, picture name, what
    xvfb-run -a -s "-screen 0 ${1}x24 -dpi 96" env QT_QPA_PLATFORM=xcb \
        "$build/bin/ximo-screenshot" "$build/bin" "$out/${2}_${1}.png" "$3"
}

for size in 1024x768 1920x1080; do
    # The home page opens on 出入库管理; the other three tabs are taken at the large size too.
    shot "$size" main 2
    if [ "$size" = 1920x1080 ]; then
        for tab in 0 1 3; do shot "$size" "main_tab$tab" "$tab"; done
    fi
    shot "$size" bill_editor editor
    shot "$size" goods_editor goods-editor
    shot "$size" bill_list page:mmSXCH
    shot "$size" report page:mmViewStock
done
# The report pages on the benchmark's small account set, when scripts/bench.sh S has made it.
shotdb="$build/bench/S/data/bench_S.FDB"
if [ -f "$shotdb" ]; then
    for entry in mmViewStock mmJXCSUM mmJXCDetail mmInOutDetailByUnit \
                 mmCKJHDetail mmCKCount mmSXCHDetail mmXSCount mmYs mmYf mmSpLR mmBillLR \
                 N2 N5 N6 N10 N13 N14 mmkhsum mmEmpSum; do
        xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" env QT_QPA_PLATFORM=xcb \
            "$build/bin/ximo-screenshot" "$build/bin" "$out/${entry}_1024x768.png" "page:$entry" "$shotdb"
    done
fi
ls -l "$out"
