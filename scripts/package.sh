#!/usr/bin/env bash
# Sets up what is missing, builds the DOS programs if needed, and makes the
# release: build/release/TAVRIX.ZIP (unpack into a folder on the DOS
# machine) and build/release/tavrix-VERSION.zip (the FreeDOS package), from
# the version in VERSION and the date in RELEASE_DATE.  Lists both archives
# and ends by naming them.  -j N (or JOBS=N): build steps run at once.
set -euo pipefail
source "$(dirname "$0")/setup.sh"
tavrix_parse_jobs "$@"
tavrix_setup

build="$TAVRIX_ROOT/build"
tavrix_configure "$build"
# The release target builds the four programs it packs, and nothing else.
cmake --build "$build" -j "$TAVRIX_JOBS" --target release
version="$(tr -d ' \r\n' <"$TAVRIX_ROOT/VERSION")"
archives=("$build/release/TAVRIX.ZIP" "$build/release/tavrix-$version.zip")
for archive in "${archives[@]}"; do
    if [ ! -f "$archive" ]; then
        echo "error: $archive was not built (is zip installed? are the DOS programs switched off?)" >&2
        exit 1
    fi
    zipinfo "$archive"
done
echo
echo "The release, made now or found up to date:"
for archive in "${archives[@]}"; do echo "  $archive"; done
