#!/usr/bin/env bash
# demo_display.sh DEMO_SCRIPT NETNS_RUN OUTPUT_DIR TOOLS_DIR XCLOSE
# scripts/demo and a display over TCP, run from a copy of the script beside stand-ins for
# scripts/setup and scripts/build that note their calls, with the real program and tools:
# - a display on loopback over TCP, as ssh -X gives it (DISPLAY=localhost:N, the cookie stored
#   for unix:N): the demo's window opens on it and the demo ends with 0 once it is closed,
#   leaving no relay behind;
# - a display on another host, or one on loopback where nothing answers: the demo says why and
#   ends with 1 before it installs or builds anything.
# The X server listens only on TCP, inside this test's private network namespace.
set -euo pipefail
here=$(dirname "$0")
. "$here/e2e_common.sh"
e2e_prepare "$3"
e2e_script_copy "$1" demo
cp "$2" "$work/scripts/netns-run"
mkdir -p "$work/build"
# The demo writes below its build folder: a folder of its own that takes the built program and
# tools from the real one.
ln -s "$work/bin" "$work/build/bin"
ln -s "$4" "$work/build/tests"
xclose=$5

cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
: > "$work/server.auth"
: > "$work/client.auth"
xauth -f "$work/server.auth" add :0 MIT-MAGIC-COOKIE-1 "$cookie"
e2e_bound Xvfb -displayfd 3 -listen tcp -nolisten unix -nolisten local -auth "$work/server.auth" \
    -screen 0 1600x1000x24 3> "$work/display" > "$work/xvfb.log" 2>&1 &
e2e_pids+=($!)
for _ in $(seq 300); do
    [ -s "$work/display" ] && break
    sleep 0.1
done
number=$(cat "$work/display")
[ -n "$number" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
# As sshd stores it for the display it forwards.
xauth -f "$work/client.auth" add "$(uname -n)/unix:$number" MIT-MAGIC-COOKIE-1 "$cookie"
export XAUTHORITY="$work/client.auth"
display="localhost:$number.0"
DISPLAY="$display" "$xclose" "no such window" 0 > /dev/null 2>&1 ||
    [ "$?" -eq 1 ] || { echo "the display $display does not answer here" >&2; exit 1; }

# check NAME CODE STEPS TEXT DISPLAY: runs the demo with that display and expects its exit code,
# the steps it took and TEXT (if any) in its output, and no relay left behind.
check()
{
    local name=$1 expected=$2 steps=$3 text=$4
    local code=0 problem=""
    # In a session of its own, so that all of it can be ended when no window comes.
    setsid env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$5" BUILD_DIR="$work/build" \
        "$work/scripts/demo" > "$work/out" 2>&1 &
    local demo=$!
    if [ "$expected" -eq 0 ] && ! DISPLAY="$display" "$xclose" "Maintenance Client" 60; then
        echo "no window appeared" >> "$work/out"
        kill -- "-$demo" 2>/dev/null || true
    fi
    wait "$demo" || code=$?
    if [ -n "$(ls -A "$XDG_RUNTIME_DIR")" ] || pgrep -f "socat .*$work/" > /dev/null; then
        problem="; a relay stayed behind"
    fi
    e2e_script_verdict "$name" "$code" "$expected" "$steps" "$text" "$problem"
}

check "display on loopback over TCP" 0 "setup build " "close the window to end" "$display"
check "display on another host" 1 "" "is on another host" "192.0.2.1:0"
# Only the X server above listens in this namespace.
free="localhost:$((number + 1))"
check "nothing answers on loopback" 1 "" "nothing answers on the display \"$free\"" "$free"
[ "$e2e_failures" -eq 0 ]
