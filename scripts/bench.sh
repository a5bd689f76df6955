#!/usr/bin/env bash
# Builds the DOS programs and prints the benchmark tables: instructions per
# INT 14h call through the drivers and their resident footprints, counted
# in DOSBox.  Exit code 1 when a target is missed.
#   BENCH_BUILD=<dir> (default build-bench) is the build directory.
set -euo pipefail
source "$(dirname "$0")/setup.sh"
tavrix_setup

build="${BENCH_BUILD:-$TAVRIX_ROOT/build-bench}"
tavrix_build "$build" -DTAVRIX_DOS=ON -DTAVRIX_DOSBOX_TESTS=ON >/dev/null
"$build/bench/bench_tables"
