#!/usr/bin/env bash
# e2e_killed.sh OUTPUT_DIR TOOLS_DIR XCLOSE
# Each end-to-end script that runs the program under a virtual X server, ended while the program
# starts (held stopped there, as on a busy machine), as CTest's time-out or a user ends a test:
# by SIGTERM, once the script has ended
# nothing it started runs any more (X server, program, helpers) and its folder is gone; by
# SIGKILL, all it started ends by itself (its folder stays for the next run to remove).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/e2e_common.sh"
output=$1
tools=$2
xclose=$3
work=$(e2e_folder killed)
trap 'rm -rf "$work"' EXIT
failures=0

# check SIGNAL SCRIPT [ARG...]
check()
{
    local signal=$1 name=${2##*/} problem="" pid program="" _ left
    shift
    setsid "$@" > "$work/out" 2>&1 < /dev/null &
    pid=$!
    for _ in $(seq 600); do
        program=$(pgrep -s "$pid" "^travenor" || true)
        [ -z "$program" ] || break
        sleep 0.1
    done
    if [ -n "$program" ]; then
        kill -STOP $program 2> /dev/null || true
    else
        problem="; the program did not start within 60 s"
    fi
    kill -s "$signal" "$pid" 2> /dev/null || problem="$problem; the script had ended"
    wait "$pid" 2> /dev/null || true
    if [ "$signal" = TERM ]; then
        # Gone as the script ends; what a parent's death kills may take a moment to go.
        for _ in $(seq 20); do
            pgrep -s "$pid" > /dev/null || break
            sleep 0.1
        done
        left=$(find "${VYX_TEST_TMPDIR:-/tmp}" -maxdepth 1 -name "vyxtest-$pid-*")
        [ -z "$left" ] || problem="$problem; its folder stayed: $left"
    else
        for _ in $(seq 100); do
            pgrep -s "$pid" > /dev/null || break
            sleep 0.1
        done
        find "${VYX_TEST_TMPDIR:-/tmp}" -maxdepth 1 -name "vyxtest-$pid-*" -exec rm -rf {} +
    fi
    if pgrep -s "$pid" > /dev/null; then
        problem="$problem; left running: $(pgrep -a -s "$pid" | tr '\n' ' ')"
        pkill -KILL -s "$pid" || true
    fi
    if [ -n "$problem" ]; then
        echo "FAIL $signal $name:${problem#;}" >&2
        sed 's/^/    /' "$work/out" >&2
        failures=$((failures + 1))
    else
        echo "ok   $signal $name"
    fi
}

mkdir -p "$work/screenshots"
for signal in TERM KILL; do
    check "$signal" "$here/start_and_close.sh" "$output" "$xclose"
    check "$signal" "$here/discovery_port_held.sh" "$output" "$tools"
    check "$signal" "$here/end_to_end.sh" "$output" "$tools" "$work/screenshots"
    check "$signal" "$here/close_while_downloading.sh" "$output" "$tools"
done
[ "$failures" -eq 0 ]
