#!/usr/bin/env bash
# Benchmarks of the data services: scripts/bench.sh [S|M|L]...   (default: S M)
#
# Builds ximo-datagen and ximo-bench, generates each account set once (build/bench/<scale>/data/
# bench_<scale>.FDB; L takes several minutes), adds indexes of newer schema files to an existing
# one, runs the benchmark and files its table in docs/benchmarks.md.
# Environment: XM_BENCH_BUILD (build folder, default build), XM_BENCH_RUNS (runs per operation,
# default 7), XM_BENCH_REGENERATE=1 (make the account sets again).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${XM_BENCH_BUILD:-build}"
runs="${XM_BENCH_RUNS:-7}"
scales=("$@")
[ ${#scales[@]} -eq 0 ] && scales=(S M)

cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j2 --target xm_databases ximo-datagen ximo-bench

index_args=()
for f in src/data/schema/03_performance_indexes.sql; do
  [ -f "$f" ] && index_args+=(--indexes "$f")
done

for scale in "${scales[@]}"; do
  case "$scale" in S|M|L) ;; *) echo "unknown scale $scale (S, M or L)" >&2; exit 2 ;; esac
  db="$build/bench/$scale/data/bench_$scale.FDB"
  if [ ! -f "$db" ] || [ "${XM_BENCH_REGENERATE:-0}" = 1 ]; then
    echo "generating scale $scale into $db" >&2
    "$build/bin/ximo-datagen" "$scale" "$db" --force "${index_args[@]}"
  elif [ ${#index_args[@]} -gt 0 ]; then
    "$build/bin/ximo-datagen" --indexes-only "$db" "${index_args[@]}"
  fi
  "$build/bin/ximo-bench" "$db" --runs "$runs" --label "$scale" --doc docs/benchmarks.md
done
