#!/usr/bin/env bash
# build_one_at_a_time.sh
# scripts/build (which start, demo and test run) with a stand-in for cmake first on PATH, whose
# build reports its start and waits until the test lets it end:
# - a second build in the same folder says once that it waits for the other, runs only once that
#   one has ended, and both end well;
# - a first build ended by TERM or KILL to its processes leaves no lock: the next one runs at once.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
. "$top/vyxmaintenance/client/app/tests/e2e_common.sh"
work=$(e2e_folder build-lock)
groups=()
cleanup()
{
    local group
    for group in "${groups[@]}"; do
        kill -KILL -- "-$group" 2> /dev/null || true
        wait "$group" 2> /dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/tree/scripts" "$work/bin"
cp "$top/scripts/build" "$work/tree/scripts/"
cp -r "$top/scripts/lib" "$work/tree/scripts/"
# cmake: configuring writes build.ninja; a build says "start NAME" on the events FIFO, and ends once
# a line arrives on release-NAME (or after five minutes, so that nothing outlives a killed test).
cat > "$work/bin/cmake" << 'EOF'
#!/usr/bin/env bash
set -eu
if [ "$1" = "--build" ]; then
    echo "start $VYX_BUILD_NAME" > "$VYX_BUILD_EVENTS"
    exec 3<> "$VYX_BUILD_EVENTS.release-$VYX_BUILD_NAME"
    read -r -t 300 -u 3 _
    echo "end $VYX_BUILD_NAME" > "$VYX_BUILD_EVENTS"
else
    while [ "$1" != "-B" ]; do shift; done
    echo "configure" > "$VYX_BUILD_EVENTS"
    mkdir -p "$2"
    touch "$2/build.ninja"
fi
EOF
chmod +x "$work/bin/cmake"
mkfifo "$work/events" "$work/events.release-first" "$work/events.release-second"
# Opened to read and write, so that neither side's opening waits for the other.
exec 3<> "$work/events" 4<> "$work/events.release-first" 5<> "$work/events.release-second"
# PATH is a list split at ":", which the tree's folder may hold: the stand-ins' folder goes in by a
# descriptor of this script's.
exec 6< "$work/bin"
export PATH="/proc/$$/fd/6:$PATH" BUILD_DIR="$work/tree/build" VYX_BUILD_EVENTS="$work/events"

# fail PROBLEM: the test ends, with what the builds said.
fail()
{
    local out
    echo "FAIL $1" >&2
    for out in "$work"/out-*; do
        echo "  ${out##*/}:" >&2
        sed 's/^/    /' "$out" >&2
    done
    exit 1
}
# expect EVENT: the next event is EVENT (within a minute)
expect()
{
    local event=""
    read -r -t 60 -u 3 event || true
    [ "$event" = "$1" ] || fail "$case: expected \"$1\", got \"$event\""
}
# nothing_more: no event is waiting
nothing_more()
{
    local event
    if read -r -t 0.5 -u 3 event; then
        fail "$case: \"$event\" while the other build ran"
    fi
}
# build NAME: scripts/build in a session of its own, as the build named NAME; sets $pid
build()
{
    VYX_BUILD_NAME=$1 setsid "$work/tree/scripts/build" > "$work/out-$1" 2>&1 &
    pid=$!
    groups+=("$pid")
}
release()
{
    if [ "$1" = first ]; then echo go >&4; else echo go >&5; fi
}

case="two at once"
build first
first=$pid
expect configure
expect "start first"
build second
second=$pid
for _ in $(seq 600); do
    grep -q "waiting" "$work/out-second" && break
    sleep 0.1
done
nothing_more
release first
expect "end first"
expect configure
expect "start second"
release second
expect "end second"
wait "$first" || fail "$case: the first build ended with $?"
wait "$second" || fail "$case: the second build ended with $?"
[ "$(grep -c . "$work/out-second")" -eq 1 ] &&
    grep -qxF "build: waiting for the other build in $BUILD_DIR" "$work/out-second" ||
    fail "$case: the second build said: $(cat "$work/out-second")"
! grep -q "waiting" "$work/out-first" || fail "$case: the first build said it waited"

for signal in TERM KILL; do
    case="the first ended by $signal"
    build first
    first=$pid
    expect configure
    expect "start first"
    kill -"$signal" -- "-$first" || fail "$case: the first build had ended"
    wait "$first" 2> /dev/null || true
    for _ in $(seq 600); do
        kill -0 -- "-$first" 2> /dev/null || break
        sleep 0.1
    done
    build second
    second=$pid
    expect configure
    expect "start second"
    release second
    expect "end second"
    wait "$second" || fail "$case: the next build ended with $?"
    ! grep -q "waiting" "$work/out-second" || fail "$case: the next build waited"
done

echo "ok"
