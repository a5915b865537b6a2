#!/usr/bin/env bash
# start_display.sh START_SCRIPT BUILD_DIR
# scripts/start and the display, run from a copy of the script beside stand-ins for scripts/setup
# and scripts/build that note their calls:
# - a display that answers (an X server of this test's own on its local socket or over TCP), or
#   only WAYLAND_DISPLAY: it goes on to install, build and start (a stand-in program here);
# - no display, in an ssh session without X forwarding too, one where nothing answers (over TCP
#   inside the test's private network namespace, or on a local socket), a host that is not known
#   or a name of another form: it says why (naming ssh -X for the ssh session) and ends with 1
#   before it installs or builds anything;
# - the program of BUILD_DIR itself, on a display that cannot be reached, names it and ends with 1
#   rather than aborting.
set -euo pipefail
. "$(dirname "$0")/e2e_common.sh"
work=$(e2e_folder start)
trap e2e_cleanup EXIT
e2e_script_copy "$1" start
mkdir -p "$work/standin/bin"
printf '#!/bin/sh\necho travenor >> "$(dirname "$0")/../../steps"\n' > "$work/standin/bin/travenor"
chmod +x "$work/standin/bin/travenor"
e2e_display -listen tcp
answers=$DISPLAY
number=${DISPLAY#:}
unset DISPLAY
unreachable=127.0.0.1:37

# check NAME CODE STEPS TEXT [VARIABLE=VALUE...]: runs the script with only the given display
# variables and expects its exit code, the steps it took and TEXT (if any) in its output.
check()
{
    local name=$1 expected=$2 steps=$3 text=$4
    shift 4
    rm -rf "$work/steps"
    local code=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u SSH_CONNECTION BUILD_DIR="$work/standin" "$@" \
        "$work/scripts/start" > "$work/out" 2>&1 || code=$?
    e2e_script_verdict "$name" "$code" "$expected" "$steps" "$text"
}

went="setup build travenor "
check "no display" 1 "" "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)"
check "ssh without X forwarding" 1 "" "ssh -X" SSH_CONNECTION="192.0.2.1 50000 192.0.2.2 22"
check "a display that answers" 0 "$went" "" DISPLAY="$answers"
check "a display over TCP that answers" 0 "$went" "" DISPLAY="127.0.0.1:$number.0"
check "only WAYLAND_DISPLAY" 0 "$went" "" WAYLAND_DISPLAY=wayland-0
check "nothing answers over TCP" 1 "" "nothing answers on the display \"$unreachable\" (TCP port 6037)" \
    DISPLAY="$unreachable"
check "nothing answers on a local socket" 1 "" "nothing answers on the display \":97\"" DISPLAY=:97
check "a host that is not known" 1 "" "the host of the display \"no-such-host.invalid:0\" is not known" \
    DISPLAY=no-such-host.invalid:0
check "a display name of another form" 1 "" "cannot tell where the display" DISPLAY=host/unix:0

# The program itself names a display it cannot reach, also in its log file.
code=0
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_DATA_HOME="$work/data" DISPLAY="$unreachable" \
    "$2/bin/travenor" > "$work/out" 2>&1 || code=$?
problem=""
[ "$code" -eq 1 ] || problem="; ended with $code, expected 1"
grep -qF "cannot open a window on the display \"$unreachable\" (DISPLAY)" "$work/out" ||
    problem="$problem; it does not name the display"
cat "$work"/data/VYX/MaintenanceClient/log/*.txt 2> /dev/null | grep -qF "could not connect to display $unreachable" ||
    problem="$problem; the log file does not name the display"
e2e_verdict "the program on a display not reached" "$problem"
[ "$e2e_failures" -eq 0 ]
