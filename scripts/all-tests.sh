#!/usr/bin/env bash
# Sets up what is missing, builds everything, and runs every test: the host
# unit tests, the DOSBox tests and, for a bounded time, the fuzz targets.
#   FUZZ_SECONDS=60 (default) per fuzz target; 0 skips fuzzing.
set -euo pipefail
source "$(dirname "$0")/setup.sh"
tavrix_setup with-fuzz

build="$TAVRIX_ROOT/build"
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
tavrix_build "$build" -DTAVRIX_WERROR=$werror
ctest --test-dir "$build" -j "$(nproc)" --output-on-failure

fuzz_seconds="${FUZZ_SECONDS:-60}"
if [ "$fuzz_seconds" != "0" ]; then
    fuzz="$TAVRIX_ROOT/build-fuzz"
    tavrix_build "$fuzz" -DCMAKE_CXX_COMPILER=clang++ -DTAVRIX_FUZZ=ON -DTAVRIX_DOS=OFF -DTAVRIX_WERROR=$werror
    shopt -s nullglob
    targets=("$fuzz"/tests/fuzz/*_fuzz)
    pids=()
    for target in "${targets[@]}"; do
        name="$(basename "$target")"
        mkdir -p "$fuzz/corpus/$name"
        echo "fuzzing $name for ${fuzz_seconds}s"
        "$target" -max_total_time="$fuzz_seconds" -print_final_stats=1 "$fuzz/corpus/$name" >"$fuzz/$name.log" 2>&1 &
        pids+=("$!")
    done
    failed=0
    for i in "${!pids[@]}"; do
        if ! wait "${pids[$i]}"; then
            echo "fuzz target $(basename "${targets[$i]}") failed:" >&2
            tail -n 40 "$fuzz/$(basename "${targets[$i]}").log" >&2
            failed=1
        fi
    done
    [ "$failed" -eq 0 ] || exit 1
    echo "fuzz targets: ${#targets[@]} ran clean for ${fuzz_seconds}s each"
fi
