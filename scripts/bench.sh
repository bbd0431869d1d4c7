#!/usr/bin/env bash
# Benchmarks of the data services: scripts/bench.sh [--server] [S|M|L]...   (default: S M)
#
# Builds ximo-datagen and ximo-bench, generates each account set once (build/bench/<scale>/data/
# bench_<scale>.FDB; L takes several minutes), adds indexes of newer schema files to an existing
# one, runs the benchmark and files its table in docs/benchmarks.md.
#
# --server runs every operation over the network instead: ximo-bench starts a private Firebird server
# on 127.0.0.1 (own configuration, port and lock folder) that serves the account set where it lies,
# and counts round trips. After the scales it runs the first scale once more in a network namespace
# of its own whose loopback device delays every packet by 1 ms (tc netem), to check the latency
# model; where the namespace or the delay cannot be made, it says so and skips that run.
#
# Environment: XM_BENCH_BUILD (build folder, default build), XM_BENCH_RUNS (runs per operation,
# default 7), XM_BENCH_REGENERATE=1 (make the account sets again), XM_BENCH_L_SOURCE (an existing L
# account set copied in instead of generating one; it is only read).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${XM_BENCH_BUILD:-build}"
runs="${XM_BENCH_RUNS:-7}"
server=0
scales=()
for arg in "$@"; do
  case "$arg" in
    --server) server=1 ;;
    S|M|L) scales+=("$arg") ;;
    *) echo "unknown argument $arg (--server, S, M or L)" >&2; exit 2 ;;
  esac
done
[ ${#scales[@]} -eq 0 ] && scales=(S M)

cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j2 --target xm_databases ximo-datagen ximo-bench

index_args=()
for f in src/data/schema/03_performance_indexes.sql; do
  [ -f "$f" ] && index_args+=(--indexes "$f")
done

account_set() {
  local scale="$1" db="$build/bench/$1/data/bench_$1.FDB"
  if [ ! -f "$db" ] && [ "$scale" = L ] && [ -n "${XM_BENCH_L_SOURCE:-}" ]; then
    mkdir -p "$(dirname "$db")"
    cp "$XM_BENCH_L_SOURCE" "$db"
  fi
  if [ ! -f "$db" ] || [ "${XM_BENCH_REGENERATE:-0}" = 1 ]; then
    echo "generating scale $scale into $db" >&2
    "$build/bin/ximo-datagen" "$scale" "$db" --force "${index_args[@]}" >&2
  elif [ ${#index_args[@]} -gt 0 ]; then
    "$build/bin/ximo-datagen" --indexes-only "$db" "${index_args[@]}" >&2
  fi
  echo "$db"
}

for scale in "${scales[@]}"; do
  db="$(account_set "$scale")"
  if [ "$server" = 1 ]; then
    "$build/bin/ximo-bench" "$db" --server --runs "$runs" --label "$scale, network" --doc docs/benchmarks.md
  else
    "$build/bin/ximo-bench" "$db" --runs "$runs" --label "$scale" --doc docs/benchmarks.md
  fi
done

[ "$server" = 1 ] || exit 0

# The latency model checked: the same run with 1 ms added to every packet on the loopback device of a
# network namespace of its own (a round trip crosses it twice: 2 ms more per round trip).
scale="${scales[0]}"
db="$(account_set "$scale")"
label="$scale, network, loopback delayed by tc netem"
note="The loopback device of a network namespace of its own delays every packet by 1 ms (tc netem delay 1ms): \
2 ms more per round trip, the request's packet and the answer's. Spreadsheet import left out."
if ! command -v unshare >/dev/null || ! command -v tc >/dev/null; then
  echo "skipped the run with tc netem: unshare or tc is not installed" >&2
  exit 0
fi
if ! unshare --net sh -c 'ip link set lo up && tc qdisc add dev lo root netem delay 1ms' 2>/dev/null; then
  echo "skipped the run with tc netem: cannot make a network namespace with a delayed loopback device here" >&2
  exit 0
fi
unshare --net sh -c 'ip link set lo up && tc qdisc add dev lo root netem delay 1ms && exec "$@"' sh \
  "$build/bin/ximo-bench" "$db" --server --runs "$runs" --no-import --label "$label" --note "$note" \
  --doc docs/benchmarks.md
