#!/usr/bin/env bash
# build_again.sh
# A small Qt tree (build_fixture/, with the tree's cmake/ folder beside it) built with Ninja in
# each layout the scripts take: its build folder inside the tree or beside it (BUILD_DIR=../build),
# in folders named like "R&D, 2026 - Studio Köln's servers", with a blank or without, and with
# more characters that Ninja's reader of dependency files ends a path at; in each:
# - a build straight after a build has nothing to do;
# - a touched source rebuilds what it goes into, and nothing else;
# - a changed header that moc reads runs moc again (the program links only with the new output)
#   and rebuilds what includes it, nothing else.
# The layouts run two at a time, each with one compiler at a time (CTest counts the test as two
# processors): on a busy runner, what one layout runs alone (configuring, moc, linking) leaves the
# other core to the other.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
. "$top/vyxmaintenance/client/app/tests/e2e_common.sh"

failures=0
fail()
{
    echo "FAIL $1" >&2
    sed 's/^/    /' "$out" >&2
    failures=$((failures + 1))
}
# build: builds; sets $built and $linked to the objects and the targets it made, one a line
build()
{
    if ! cmake --build "$build" --parallel 1 > "$out" 2>&1; then
        fail "$case: the build failed"
        return 1
    fi
    built=$(sed -n 's/^\[[0-9]*\/[0-9]*\] Building CXX object //p' "$out")
    linked=$(sed -n 's/^\[[0-9]*\/[0-9]*\] Linking CXX [a-z ]* \([^ ]*\/\)\{0,1\}\(lib\)\{0,1\}\([a-z]*\)\(\.a\)\{0,1\}$/\3/p' \
        "$out" | sort | tr '\n' ' ')
}
# up_to_date: Ninja finds nothing to do
up_to_date()
{
    if ! ninja -C "$build" -n > "$out" 2>&1 || ! grep -q "no work to do" "$out"; then
        ninja -C "$build" -n -d explain >> "$out" 2>&1 || true
        fail "$case: a build after it would run steps again"
    fi
}

# layout N TREE BUILD: the cases with the tree in $work/N/TREE, configured from there with its
# build folder at BUILD (as BUILD_DIR names it there).
layout()
{
    local tree="$work/$1/$2"
    shift
    mkdir -p "$tree"
    cp -r "$top/scripts/tests/build_fixture/." "$top/cmake" "$tree/"
    mkdir -p "$tree/$2"
    build=$(cd "$tree/$2" && pwd)

    case="$1, build in $2: first build"
    if ! (cd "$tree" && cmake -S . -B "$2" -G Ninja) > "$out" 2>&1; then
        fail "$case: configuring failed"
        return 0
    fi
    build || return 0
    up_to_date

    case="$1, build in $2: a touched source"
    touch "$tree/plain.cpp"
    build || return 0
    [ -n "$built" ] && ! grep -qv "/app.dir/" <<< "$built" && [ "$linked" = "app " ] ||
        fail "$case: built $(echo $built), linked $linked; expected app's objects and app"
    up_to_date

    case="$1, build in $2: a header that moc reads"
    sed -i 's/void Poke() { emit Poked(); }/void Poke() { emit Changed(); }/; s/void Poked();/void Changed();/' \
        "$tree/counter/Counter.h"
    build || return 0
    # (the library's sources alone read the header: the program takes it through one without Qt)
    [ "$(LC_ALL=C sort <<< "$built" | tr '\n' ' ')" = "$counter_objects" ] && [ "$linked" = "app counter " ] ||
        fail "$case: built $(echo $built), linked $linked; expected counter's objects (moc's too), app and counter"
    up_to_date
}

counter_objects="counter/CMakeFiles/counter.dir/Unity/unity_0_cxx.cxx.o "
counter_objects+="counter/CMakeFiles/counter.dir/counter_autogen/mocs_compilation.cpp.o "
# The tree's folder | its build folder from there. Beside the tree, moc includes the
# tree's headers by a path that climbs out of the build folder and into the tree's.
named="R&D, 2026 - Studio Köln's servers"
layouts=(
    "$named: ^\`x\` (1) 100%!/fixture|build"
    "$named|../build"
    "$named/fixture|../build"
    "G_R&D_Koln's|build"
    "G_R&D_Koln's|../build"
    "plain/fixture|../$named/build"
)

# --layout WORK N: the cases of layout N, in WORK/N (this script again, for each layout).
if [ "${1:-}" = --layout ]; then
    work=$2
    out="$work/$3.out"
    layout "$3" "${layouts[$3]%%|*}" "${layouts[$3]#*|}"
    [ "$failures" -eq 0 ]
    exit
fi

work=$(e2e_folder build-again)
trap 'rm -rf "$work"' EXIT
running=0
for i in "${!layouts[@]}"; do
    if [ "$running" -eq 2 ]; then
        wait -n || true
        running=$((running - 1))
    fi
    e2e_bound "$0" --layout "$work" "$i" > "$work/$i.log" 2>&1 &
    pids[i]=$!
    running=$((running + 1))
done
for i in "${!layouts[@]}"; do
    wait "${pids[i]}" || failures=$((failures + 1))
    cat "$work/$i.log" >&2
done
[ "$failures" -eq 0 ] && echo "ok"
