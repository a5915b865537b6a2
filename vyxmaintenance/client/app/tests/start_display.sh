#!/usr/bin/env bash
# start_display.sh START_SCRIPT BUILD_DIR
# scripts/start and the display, run from a copy of the script beside stand-ins for scripts/setup
# and scripts/build that note their calls:
# - neither DISPLAY nor WAYLAND_DISPLAY set: it names the missing display and ends with 1 before
#   it installs or builds anything;
# - only one of them set: it goes on to install, build and start (a stand-in program here);
# - a display that cannot be reached: the program of BUILD_DIR names it and ends with 1 rather
#   than aborting. The display is 127.0.0.1:37 inside the test's private network namespace,
#   where nothing listens; a ":N" display would also try /tmp/.X11-unix/XN, which the host's X
#   servers share.
set -euo pipefail
. "$(dirname "$0")/e2e_common.sh"
work=$(e2e_folder start)
trap 'rm -rf "$work"' EXIT
e2e_script_copy "$1" start
mkdir -p "$work/standin/bin"
printf '#!/bin/sh\necho travenor >> "%s/steps"\n' "$work" > "$work/standin/bin/travenor"
chmod +x "$work/standin/bin/travenor"
unreachable=127.0.0.1:37

# check NAME CODE STEPS TEXT BUILD_DIR [VARIABLE=VALUE...]: runs the script with only the given
# display variables and expects its exit code, the steps it took and TEXT (if any) in its output.
check()
{
    local name=$1 expected=$2 steps=$3 text=$4 build=$5
    shift 5
    rm -rf "$work/steps" "$work/data"
    local code=0
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_DATA_HOME="$work/data" BUILD_DIR="$build" "$@" \
        "$work/scripts/start" > "$work/out" 2>&1 || code=$?
    e2e_script_verdict "$name" "$code" "$expected" "$steps" "$text"
}

check "no display" 1 "" "no display" "$2"
check "only DISPLAY" 0 "setup build travenor " "" "$work/standin" DISPLAY=:0
check "only WAYLAND_DISPLAY" 0 "setup build travenor " "" "$work/standin" WAYLAND_DISPLAY=wayland-0
check "display not reached" 1 "setup build " "cannot open a window on the display \"$unreachable\" (DISPLAY)" \
    "$2" DISPLAY="$unreachable"
# The reason stays in the log file as well.
if ! cat "$work"/data/VYX/MaintenanceClient/log/*.txt 2>/dev/null |
    grep -qF "could not connect to display $unreachable"; then
    echo "FAIL display not reached: the log file does not name the display" >&2
    e2e_failures=$((e2e_failures + 1))
fi
[ "$e2e_failures" -eq 0 ]
