#!/usr/bin/env bash
# start_and_close.sh OUTPUT_DIR XCLOSE
# Starts travenor from a copy of the output folder under a virtual X server, closes its window
# and expects exit code 0.
set -euo pipefail

if [ "${1:-}" = "--inner" ]; then
    work=$2
    xclose=$3
    "$work/bin/travenor" &
    pid=$!
    if ! "$xclose" "Maintenance Client" 30; then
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

. "$(dirname "$0")/e2e_common.sh"
e2e_prepare "$1"
"${e2e_xvfb[@]}" "$0" --inner "$work" "$2"
