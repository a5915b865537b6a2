#!/usr/bin/env bash
# e2e_killed.sh OUTPUT_DIR TOOLS_DIR XCLOSE
# Shell tests ended as CTest's time-out or a user ends them, each with a temporary folder of its
# own:
# - each end-to-end script that runs the program under a virtual X server, as the program starts
#   (a stand-in for it stops itself before it runs the program, as on a busy machine, so that
#   the script cannot end first): by SIGTERM, once the script has ended
#   nothing it started runs any more (X server, program, helpers) and it left no folder; by
#   SIGKILL, all it started ends by itself;
# - scripts/start's and CI's run-as-a-user test, once they have made their folder, by SIGKILL;
# after SIGKILL, what a script left is named as the tests' temporary folders are
# (vyxtest-PID-...), so that the next test removes it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../../../.." && pwd)
. "$here/e2e_common.sh"
output=$1
tools=$2
xclose=$3
work=$(e2e_folder killed)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tmp" "$work/screenshots" "$work/bin" "$work/tools"
# The output folder and the tools, with stand-ins for the program and the automated program.
# Links, not copies, and without their owner, which a user's namespace cannot name (as in CI).
cp -Rs "$output"/. "$work/bin"/
for tool in maintenance-testserver wsdd-announcer vyx_holdport vyx_xclose; do
    ln -s "$tools/$tool" "$work/tools/"
done
stand_in()
{
    rm -f "$2"
    printf '#!/bin/sh\nkill -STOP $$\nexec %s "$@"\n' "$(e2e_quote "$1")" > "$2"
    chmod +x "$2"
}
stand_in "$output/travenor" "$work/bin/travenor"
stand_in "$tools/travenor-automation" "$work/tools/travenor-automation"
output=$work/bin
tools=$work/tools

# check SIGNAL program|folder SCRIPT [ARG...]: ends SCRIPT with SIGNAL once the program's
# stand-in has stopped in its session or once it has made a folder.
check()
{
    local signal=$1 when=$2 name=${3##*/} problem="" pid program="" _ left entry
    shift 2
    setsid env VYX_TEST_TMPDIR="$work/tmp" "$@" > "$work/out" 2>&1 < /dev/null &
    pid=$!
    for _ in $(seq 600); do
        kill -0 "$pid" 2> /dev/null || break
        if [ "$when" = program ]; then
            program=$(pgrep -s "$pid" -r T "^travenor" || true)
            [ -z "$program" ] || break
        else
            [ -z "$(ls -A "$work/tmp")" ] || break
        fi
        sleep 0.1
    done
    if [ "$when" = program ] && [ -z "$program" ]; then
        problem="; the program did not start"
    fi
    kill -s "$signal" "$pid" 2> /dev/null || problem="$problem; the script had ended"
    wait "$pid" 2> /dev/null || true
    if [ "$signal" = TERM ]; then
        # Gone as the script ends; what a parent's death kills may take a moment to go.
        for _ in $(seq 20); do
            pgrep -s "$pid" > /dev/null || break
            sleep 0.1
        done
        left=$(ls -A "$work/tmp")
        [ -z "$left" ] || problem="$problem; it left: $left"
    else
        for _ in $(seq 100); do
            pgrep -s "$pid" > /dev/null || break
            sleep 0.1
        done
        for entry in "$work"/tmp/* "$work"/tmp/.[!.]*; do
            [ -e "$entry" ] || continue
            [[ "${entry##*/}" == "vyxtest-$pid-"* ]] ||
                problem="$problem; it left ${entry##*/}, which the next test does not remove"
        done
    fi
    if pgrep -s "$pid" > /dev/null; then
        problem="$problem; left running: $(pgrep -a -s "$pid" | tr '\n' ' ')"
        pkill -KILL -s "$pid" || true
    fi
    rm -rf "$work"/tmp/* "$work"/tmp/.[!.]*
    e2e_verdict "$signal $name" "$problem"
}

for signal in TERM KILL; do
    check "$signal" program "$here/start_and_close.sh" "$output" "$xclose"
    check "$signal" program "$here/discovery_port_held.sh" "$output" "$tools"
    check "$signal" program "$here/end_to_end.sh" "$output" "$tools" "$work/screenshots"
    check "$signal" program "$here/close_while_downloading.sh" "$output" "$tools"
done
check KILL folder "$here/start_display.sh" "$top/scripts/start" "${output%/*}"
if [ "$(id -u)" -eq 0 ]; then
    check KILL folder "$top/scripts/tests/test_as_user.sh"
fi
[ "$e2e_failures" -eq 0 ]
