#!/usr/bin/env bash
# Sets up what is missing, builds the DOS programs if needed, and makes the
# release: build/release/TAVRIX.ZIP (unpack into a folder on the DOS
# machine) and build/release/tavrix-VERSION.zip (the FreeDOS package), from
# the version in VERSION and the date in RELEASE_DATE.  Lists both archives.
set -euo pipefail
source "$(dirname "$0")/setup.sh"
tavrix_setup

build="$TAVRIX_ROOT/build"
tavrix_configure "$build"
# The release target builds the four programs it packs, and nothing else.
cmake --build "$build" -j "$(nproc)" --target release
version="$(tr -d ' \r\n' <"$TAVRIX_ROOT/VERSION")"
for archive in "$build/release/TAVRIX.ZIP" "$build/release/tavrix-$version.zip"; do
    if [ ! -f "$archive" ]; then
        echo "error: $archive was not built (is zip installed? are the DOS programs switched off?)" >&2
        exit 1
    fi
    zipinfo "$archive"
done
