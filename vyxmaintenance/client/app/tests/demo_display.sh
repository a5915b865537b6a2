#!/usr/bin/env bash
# demo_display.sh DEMO_SCRIPT NETNS_RUN OUTPUT_DIR TOOLS_DIR XCLOSE localhost|names
# scripts/demo and a display over TCP, run from a copy of the script beside stand-ins for
# scripts/setup and scripts/build that note their calls, with the real program and tools:
# - a display on loopback over TCP, as ssh -X gives it (DISPLAY=localhost:N, the cookie stored
#   for unix:N): the demo's window opens on it and the demo ends with 0 once it is closed,
#   leaving no relay behind;
# - the same display from runtime or temporary folders deeper than a socket's path may be long,
#   and the demo ended by TERM: nothing of it stays behind;
# - this host's own name as the display's host (ssh with X11UseLocalhost no): this machine;
# - a display on another host, one where nothing answers (TCP or local socket), a name that is
#   not a host: the demo says why and ends with 1 before it installs or builds anything, and the
#   name is never run as code.
# The X server listens only on TCP, inside this test's private network namespace. The display as
# localhost:N (the first two) and by other names (the last two) run as two tests, which a parallel
# run gives two cores.
set -euo pipefail
case "${6:-}" in
    localhost | names) ;;
    *)
        echo "demo_display.sh: the last argument is localhost or names" >&2
        exit 2
        ;;
esac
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

e2e_display -listen tcp -nolisten unix -nolisten local
number=${DISPLAY#:}
cookie=$e2e_cookie
unset DISPLAY
: > "$work/client.auth"
# As sshd stores it for the display it forwards.
xauth -f "$work/client.auth" add "$(uname -n)/unix:$number" MIT-MAGIC-COOKIE-1 "$cookie"
export XAUTHORITY="$work/client.auth"
display="localhost:$number.0"
DISPLAY="$display" "$xclose" "no such window" 0 > /dev/null 2>&1 ||
    [ "$?" -eq 1 ] || { echo "the display $display does not answer here" >&2; exit 1; }

# check NAME CODE STEPS TEXT DISPLAY [END [VAR=VALUE...]]: runs the demo with that display (and
# those variables) and expects its exit code, the steps it took and TEXT (if any) in its output,
# with nothing of it left behind: no process of its session, no relay folder. END: "close" closes
# its window, "term" sends the demo TERM once the program starts.
check()
{
    local name=$1 expected=$2 steps=$3 text=$4 display=$5 end=${6:-}
    shift $(($# < 6 ? $# : 6))
    local code=0 problem=""
    # Emptied before it starts, so that only its own output is waited for.
    : > "$work/out"
    # In a session of its own, so that all of it can be found, and ended when no window comes.
    (cd "$work" && exec setsid env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" DISPLAY="$display" \
        BUILD_DIR="$work/build" "$work/scripts/demo") >> "$work/out" 2>&1 &
    local demo=$!
    case "$end" in
        close)
            if ! DISPLAY="$display_local" "$xclose" "Maintenance Client" 60; then
                problem="; no window appeared"
            fi
            ;;
        term)
            for ((i = 0; i < 600; i++)); do
                grep -q "close the window to end" "$work/out" && break
                sleep 0.1
            done
            kill -TERM "$demo" 2>/dev/null || true
            ;;
    esac
    for ((i = 0; i < 300; i++)); do
        kill -0 "$demo" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$demo" 2>/dev/null; then
        problem="$problem; still running after 30 s"
        kill -- "-$demo" 2>/dev/null || true
    fi
    wait "$demo" || code=$?
    # What it started ends with it, though some of it may take a moment.
    for ((i = 0; i < 50; i++)); do
        pgrep -s "$demo" > /dev/null || break
        sleep 0.1
    done
    if pgrep -s "$demo" > /dev/null; then
        problem="$problem; left running: $(pgrep -a -s "$demo" | tr '\n' ' ')"
        pkill -KILL -s "$demo" || true
    fi
    if [ -n "$(find "$work" -name 'travenor-demo-*')" ]; then
        problem="$problem; a relay folder stayed behind"
        find "$work" -name 'travenor-demo-*' -exec rm -rf {} +
    fi
    if [ -e "$work/injected" ]; then
        problem="$problem; the display's name ran as code"
        rm -f "$work/injected"
    fi
    e2e_script_verdict "$name" "$code" "$expected" "$steps" "$text" "$problem"
}

display_local=$display
# Folders deeper than a socket's path may be long (108 bytes).
deep=$work/$(printf 'a-runtime-or-temporary-folder-as-deep-as-a-user-may-have-it-%d/' 1 2 3)
mkdir -p "$deep/runtime" "$deep/tmp"
chmod 700 "$deep/runtime"
window="close the window to end"

case "$6" in
    localhost)
        check "display on loopback over TCP" 0 "setup build " "$window" "$display" close
        check "deep runtime folder" 0 "setup build " "$window" "$display" close \
            XDG_RUNTIME_DIR="$deep/runtime"
        check "deep temporary folder, no runtime folder" 0 "setup build " "$window" "$display" \
            close -u XDG_RUNTIME_DIR TMPDIR="$deep/tmp"
        check "TERM while the program runs" 143 "setup build " "$window" "$display" term \
            XDG_RUNTIME_DIR="$deep/runtime"
        ;;
    names)
        # This host's own name, as ssh with X11UseLocalhost no gives it, with the cookie stored
        # as sshd stores it for that name. Whatever address the name has is made this
        # namespace's own.
        own=$(uname -n)
        address=$(getent hosts "$own" | awk '$1 !~ /:/ { print $1; exit }' || true)
        if [ -n "$address" ]; then
            [[ "$address" == 127.* ]] || ip addr add "$address/32" dev lo
            : > "$work/named.auth"
            xauth -f "$work/named.auth" add "$own:$number" MIT-MAGIC-COOKIE-1 "$cookie"
            check "this host's own name" 0 "setup build " "$window" "$own:$number.0" close \
                XAUTHORITY="$work/named.auth"
        else
            echo "this host's name $own does not resolve: its case cannot run"
        fi

        check "display on another host" 1 "" "is on another host" "192.0.2.1:0"
        # Only the X server above listens in this namespace.
        free="localhost:$((number + 1))"
        check "nothing answers on loopback" 1 "" "nothing answers on the display \"$free\"" "$free"
        check "nothing answers on a local socket" 1 "" "nothing answers on the display \":97\"" \
            ":97"
        check "nothing answers on unix:97" 1 "" "nothing answers on the display \"unix:97\"" \
            "unix:97"
        check "a host name that holds code" 1 "" "is not known here" '127.0.0.1$(touch injected):0'
        check "a display name of another form" 1 "" "cannot tell where the display" "host/unix:0"
        ;;
esac
[ "$e2e_failures" -eq 0 ]
