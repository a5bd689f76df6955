#!/usr/bin/env bash
# Builds the DOS programs and prints the benchmark tables: instructions per
# INT 14h call through the drivers against the lower calls they make, the
# resident footprints and the deepest use of the private request stacks,
# measured in DOSBox, each row with its target.  Exit code 1 when a target
# is missed (the missed rows are listed at the end), 2 when a measurement
# is missing.
#   BENCH_BUILD=<dir> (default build-bench) is the build directory.
set -euo pipefail
source "$(dirname "$0")/setup.sh"
tavrix_setup

build="${BENCH_BUILD:-$TAVRIX_ROOT/build-bench}"
tavrix_build "$build" -DTAVRIX_DOS=ON -DTAVRIX_DOSBOX_TESTS=ON >/dev/null
"$build/bench/bench_tables"
