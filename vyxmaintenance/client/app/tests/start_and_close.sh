#!/usr/bin/env bash
# start_and_close.sh OUTPUT_DIR XCLOSE
# Copies the output folder elsewhere (the program must find its libraries beside itself),
# starts travenor there under a virtual X server, closes its window and expects exit code 0.
set -euo pipefail

if [ "${1:-}" = "--inner" ]; then
    work=$2
    xclose=$3
    "$work/travenor" &
    pid=$!
    if ! "$xclose" "Maintenance Tool" 30; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        echo "travenor showed no window" >&2
        exit 1
    fi
    code=0
    wait "$pid" || code=$?
    echo "travenor exited with $code"
    exit "$code"
fi

output_dir=$1
xclose=$2
work=$(mktemp -d "${VYX_TEST_TMPDIR:-/tmp}/travenor-XXXXXX")
trap 'rm -rf "$work"' EXIT
cp -a "$output_dir"/. "$work"/
export XDG_DATA_HOME="$work/data"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --inner "$work" "$xclose"
