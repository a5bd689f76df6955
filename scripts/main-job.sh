#!/usr/bin/env bash
# Sets up what is missing, builds everything, and runs the whole system
# once in a headless DOSBox: DIGIFIX (a DigiBoard driver stand-in) with
# three boards, driving COM1 for its port 0, TAVRIX over it, PORTMODE
# switching port 0 to FOSSIL mode, and CHIRRUP on that port for a scripted
# caller at the far end of COM1 (a TCP connection) who tries every menu
# choice and quits.  Prints the start-up report, the caller's side of the
# line as it arrived and CHIRRUP's local screen; exit code 0 when
# everything ran and the caller received exactly the dialogue its keys
# call for.
#   --live [port]   CHIRRUP waits for you instead: connect to 127.0.0.1:port
#                   (default 2323) with nc or telnet.
#   --platform freedos   the same in FreeDOS under QEMU (needs the FreeDOS
#                   boot floppy: TAVRIX_FREEDOS_IMAGE, or ../shared/freedos
#                   next to the checkout); first, before --live.
set -euo pipefail
source "$(dirname "$0")/setup.sh"
tavrix_setup

build="$TAVRIX_ROOT/build"
tavrix_build "$build"
main_job="$build/tests/dosbox/main_job"
if [ ! -x "$main_job" ]; then
    echo "error: $main_job was not built (the build found no dosbox, or the DOS programs are switched off)." >&2
    exit 1
fi
"$main_job" "$@"
