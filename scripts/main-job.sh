#!/usr/bin/env bash
# Sets up what is missing, builds what the main job runs (the DOS programs
# and the harness, tests/dosbox/main_job.cpp), and runs the whole system
# once: DIGIFIX (a DigiBoard driver stand-in) with three boards, driving
# COM1 for its port 0, TAVRIX over it, PORTMODE switching port 0 to FOSSIL
# mode, and CHIRRUP on that port for a scripted caller at the far end of
# COM1 (a TCP connection) who tries every menu choice and quits.  Prints
# the start-up report, the caller's side of the line as it arrived and
# CHIRRUP's local screen; exit code 0 when everything ran and the caller
# received exactly the dialogue its keys call for.
set -euo pipefail

usage() {
    cat <<'TEXT'
usage: scripts/main-job.sh [--platform dosbox|freedos] [--live [port]] [-j N]
The options come in any order.
  --platform freedos  run the job in FreeDOS under QEMU (default: DOSBox);
                      TAVRIX_FREEDOS_IMAGE names another boot floppy than
                      tests/platform/freedos/freedos-boot-1440k.img
  --live [port]       CHIRRUP waits for you instead of the scripted caller:
                      connect to 127.0.0.1:port (default 2323) with nc or
                      telnet
  -j N, --jobs N      build steps run at once (or JOBS=N; default: the
                      number of cores)
  -h, --help          this text
Exit code 0 when every check of the job held, 1 otherwise.
TEXT
}

source "$(dirname "$0")/setup.sh"
if tavrix_wants_help "$@"; then
    usage
    exit 0
fi
tavrix_parse_jobs "$@"
tavrix_setup

build="$TAVRIX_ROOT/build"
tavrix_configure "$build"
main_job="$build/tests/dosbox/main_job"
if ! cmake --build "$build" -j "$TAVRIX_JOBS" --target main_job; then
    echo "error: the main job was not built (did the configuration find dosbox? see $build.configure.log)." >&2
    exit 1
fi
"$main_job" "${TAVRIX_ARGS[@]}"
