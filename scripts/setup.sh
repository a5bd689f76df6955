#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian machine, if it is
# missing.  Sourced by the other scripts.
set -euo pipefail

tavrix_need() {
    # tavrix_need <command> <debian package>
    command -v "$1" >/dev/null 2>&1 || TAVRIX_MISSING+=("$2")
}

tavrix_setup() {
    TAVRIX_MISSING=()
    tavrix_need cmake cmake
    tavrix_need g++ g++
    tavrix_need ld binutils
    tavrix_need ninja ninja-build
    tavrix_need dosbox dosbox
    tavrix_need timeout coreutils
    tavrix_need qemu-system-i386 qemu-system-x86
    tavrix_need mcopy mtools
    tavrix_need zip zip
    tavrix_need unzip unzip
    tavrix_need iconv libc-bin
    # A client for main-job.sh --live: nc or telnet, whichever is there.
    command -v nc >/dev/null 2>&1 || command -v telnet >/dev/null 2>&1 || TAVRIX_MISSING+=(netcat-openbsd)
    if [ "${1:-}" = "with-fuzz" ]; then
        tavrix_need clang++ clang
    fi
    [ -f /usr/include/gtest/gtest.h ] || TAVRIX_MISSING+=(libgtest-dev)
    [ -f /usr/include/gmock/gmock.h ] || TAVRIX_MISSING+=(libgmock-dev)
    if [ "${#TAVRIX_MISSING[@]}" -eq 0 ]; then
        return 0
    fi
    echo "Installing: ${TAVRIX_MISSING[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo="sudo"
        else
            echo "error: missing ${TAVRIX_MISSING[*]}, and this is not root and has no sudo." >&2
            echo "Install them with: apt-get install ${TAVRIX_MISSING[*]}" >&2
            exit 1
        fi
    fi
    if ! command -v apt-get >/dev/null 2>&1; then
        echo "error: missing ${TAVRIX_MISSING[*]}, and there is no apt-get to install them (this expects Debian)." >&2
        exit 1
    fi
    if ! $sudo env DEBIAN_FRONTEND=noninteractive apt-get update -qq ||
       ! $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${TAVRIX_MISSING[@]}"; then
        echo "error: could not install ${TAVRIX_MISSING[*]}." >&2
        exit 1
    fi
}

tavrix_configure() {
    # tavrix_configure <build dir> [extra cmake options...]
    local dir="$1"
    shift
    cmake -S "$TAVRIX_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >"$dir.configure.log" 2>&1 ||
        { cat "$dir.configure.log" >&2; echo "error: cmake configuration failed" >&2; exit 1; }
}

tavrix_build() {
    # tavrix_build <build dir> [extra cmake options...]
    tavrix_configure "$@"
    cmake --build "$1" -j "$TAVRIX_JOBS"
}

tavrix_jobs() {
    # tavrix_jobs <count>: the number of build steps and tests run at once.
    [[ "$1" =~ ^[1-9][0-9]*$ ]] || { echo "error: the job count must be a whole number from 1 up, not '$1'" >&2; exit 2; }
    TAVRIX_JOBS="$1"
}

tavrix_parse_jobs() {
    # tavrix_parse_jobs "$@": takes -j N, -jN, --jobs N and --jobs=N out of
    # the arguments (JOBS=N in the environment, else the number of cores);
    # the rest are left in TAVRIX_ARGS.
    tavrix_jobs "${JOBS:-$(nproc)}"
    TAVRIX_ARGS=()
    while [ "$#" -gt 0 ]; do
        case "$1" in
            -j|--jobs)
                [ "$#" -ge 2 ] || { echo "error: $1 needs a number" >&2; exit 2; }
                tavrix_jobs "$2"
                shift 2
                ;;
            -j*) tavrix_jobs "${1#-j}"; shift ;;
            --jobs=*) tavrix_jobs "${1#--jobs=}"; shift ;;
            *) TAVRIX_ARGS+=("$1"); shift ;;
        esac
    done
}

tavrix_wants_help() {
    # tavrix_wants_help "$@": true when one of the arguments asks for help.
    local arg
    for arg in "$@"; do
        case "$arg" in -h|--help) return 0 ;; esac
    done
    return 1
}

TAVRIX_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
TAVRIX_JOBS="$(nproc)"
