#!/usr/bin/env bash
# start_and_close.sh OUTPUT_DIR XCLOSE
# Starts travenor from a copy of the output folder under a virtual X server, closes its window
# and expects exit code 0.
#
# start_and_close.sh --inner WORK XCLOSE TITLE (under an X server): starts WORK/bin/travenor,
# closes the window whose title holds TITLE and answers the program's exit code (100 when no
# such window appeared). What it starts ends with it.
set -euo pipefail
. "$(dirname "$0")/e2e_common.sh"

if [ "${1:-}" = "--inner" ]; then
    e2e_bound "$2/bin/travenor" &
    pid=$!
    e2e_bound "$3" "$4" 30 &
    xclose=$!
    if ! wait "$xclose"; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        echo "travenor showed no window \"$4\"" >&2
        exit 100
    fi
    code=0
    wait "$pid" || code=$?
    echo "travenor exited with $code"
    exit "$code"
fi

e2e_prepare "$1"
e2e_display
e2e_run "$0" --inner "$work" "$2" "Maintenance Client"
