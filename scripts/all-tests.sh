#!/usr/bin/env bash
# Sets up what is missing, builds everything, and runs every test: the host
# unit tests, the DOSBox and FreeDOS tests, the release checks and, for a
# bounded time, the fuzz targets.
#   -j N, --jobs N (or JOBS=N)  build steps, tests and fuzz targets run at
#                               once; default the number of cores.
#   FUZZ_SECONDS=60 (default) per fuzz target; 0 skips fuzzing.
#   TAVRIX_FREEDOS_IMAGE=none   skips the FreeDOS tests (they fail when they
#                               cannot run otherwise).
set -euo pipefail
source "$(dirname "$0")/setup.sh"
if tavrix_wants_help "$@"; then
    sed -n '2,9s/^# \{0,1\}//p' "$0"
    exit 0
fi
tavrix_parse_jobs "$@"
if [ "${#TAVRIX_ARGS[@]}" -ne 0 ]; then
    echo "error: unknown argument ${TAVRIX_ARGS[0]} (see $0 --help)" >&2
    exit 2
fi
tavrix_setup with-fuzz

build="$TAVRIX_ROOT/build"
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
tavrix_build "$build" -DTAVRIX_WERROR=$werror
status=0
ctest --test-dir "$build" -j "$TAVRIX_JOBS" --output-on-failure || status=$?

# ctest lists the skipped tests without their reason; the reason is the line
# after GTEST_SKIP's "file:line: Skipped" in each test's output.
awk '
    /^[0-9]+\/[0-9]+ Testing: / { reason = ""; take = 0; next }
    take { reason = $0; take = 0; next }
    /: Skipped$/ { take = 1; next }
    /^Skip regular expression found in output/ { count[reason == "" ? "(no reason given)" : reason]++; total++ }
    END {
        if (total == 0) exit
        printf "Skipped: %d test%s\n", total, total == 1 ? "" : "s"
        for (r in count) printf "  %4d  %s\n", count[r], r
    }
' "$build/Testing/Temporary/LastTest.log"
[ "$status" -eq 0 ] || exit "$status"

fuzz_seconds="${FUZZ_SECONDS:-60}"
if [ "$fuzz_seconds" != "0" ]; then
    fuzz="$TAVRIX_ROOT/build-fuzz"
    tavrix_build "$fuzz" -DCMAKE_CXX_COMPILER=clang++ -DTAVRIX_FUZZ=ON -DTAVRIX_DOS=OFF -DTAVRIX_WERROR=$werror
    shopt -s nullglob
    targets=("$fuzz"/tests/fuzz/*_fuzz)
    failed=0
    # At most TAVRIX_JOBS targets at once.
    for ((first = 0; first < ${#targets[@]}; first += TAVRIX_JOBS)); do
        batch=("${targets[@]:first:TAVRIX_JOBS}")
        pids=()
        for target in "${batch[@]}"; do
            name="$(basename "$target")"
            mkdir -p "$fuzz/corpus/$name"
            echo "fuzzing $name for ${fuzz_seconds}s"
            "$target" -max_total_time="$fuzz_seconds" -print_final_stats=1 "$fuzz/corpus/$name" >"$fuzz/$name.log" 2>&1 &
            pids+=("$!")
        done
        for i in "${!pids[@]}"; do
            if ! wait "${pids[$i]}"; then
                echo "fuzz target $(basename "${batch[$i]}") failed:" >&2
                tail -n 40 "$fuzz/$(basename "${batch[$i]}").log" >&2
                failed=1
            fi
        done
    done
    [ "$failed" -eq 0 ] || exit 1
    echo "fuzz targets: ${#targets[@]} ran clean for ${fuzz_seconds}s each"
fi
