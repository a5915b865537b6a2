#!/usr/bin/env bash
# build_folder_names.sh
# scripts/build, start, demo, test and test-sanitize, copied into folders of many names, with
# stand-ins for set-up, cmake and ctest that note each call:
# - where the tree's or the build folder's path holds a character the build cannot take, each
#   script says so at once, naming the character, and has installed, configured, built and made
#   nothing, also nothing beside the tree;
# - so too where a folder's name is not UTF-8 (Latin-1) or ends with a line break, and where a
#   relative BUILD_DIR lands in such a folder (it is judged where it lands, from the working folder);
# - where it holds only characters the build takes, build and test go on to set-up and cmake,
#   also where a relative BUILD_DIR climbs out of a refused working folder, and when run by sh;
# - a tree reached through a link is judged where it really lies, and handed to CMake so (a link
#   named "link #1" to a sound tree is taken, a plain link to a tree in a folder holding "#" is
#   refused), and the real cmake takes it so too;
# - run as "bash scripts/build" with CDPATH exported, they find their tree all the same.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
. "$top/vyxmaintenance/client/app/tests/e2e_common.sh"
work=$(e2e_folder build-folder-names)
trap 'rm -rf "$work"' EXIT

mkdir -p "$work/bin"
for tool in cmake ctest; do
    printf '#!/bin/sh\necho %s >> "$VYX_STEPS"\n' "$tool" > "$work/bin/$tool"
    chmod +x "$work/bin/$tool"
done
# (and cmake's arguments, a line each, in $VYX_STEPS.cmake)
printf '%s\n' 'printf "%s\n" "$@" >> "$VYX_STEPS.cmake"' >> "$work/bin/cmake"
# PATH is a list split at ":", which the tree's folder may hold: the stand-ins' folder goes in by a
# descriptor of this script's.
exec 6< "$work/bin"
export PATH="/proc/$$/fd/6:$PATH" VYX_STEPS="$work/steps"
unset BUILD_DIR ASAN_BUILD_DIR

# tree FOLDER [NAME]: a copy of the scripts in FOLDER/NAME (travenor), with a set-up that only
# notes its call
tree()
{
    local script copy=$1/${2:-travenor}
    mkdir -p "$copy/scripts"
    for script in build start demo test test-sanitize skipped-cases; do
        cp "$top/scripts/$script" "$copy/scripts/"
    done
    cp -r "$top/scripts/lib" "$copy/scripts/"
    printf '#!/bin/sh\necho setup >> "$VYX_STEPS"\n' > "$copy/scripts/setup"
    chmod +x "$copy/scripts/setup"
}

failures=0
# run NAME FOLDER SCRIPT EXPECTED_STEPS TEXT [BUILD_DIR]: SCRIPT of the copy in FOLDER took the
# steps and said TEXT; a refused run (no steps) left FOLDER's parent (and the working folder) as
# they were. With name=, the copy is FOLDER/$name; with dir=, it runs in that working folder;
# with shell=, that shell runs it; with relative=1, it runs in the copy as scripts/SCRIPT.
run()
{
    local name=$1 folder=$2 script=$3 steps=$4 text=$5 before after took code=0
    local copy=$folder/${name_:-travenor} places=("$(dirname "$folder")")
    [ -z "${dir:-}" ] || places+=("$dir")
    rm -f "$work/steps" "$work/steps.cmake"
    before=$(ls -AR "${places[@]}")
    (
        [ -z "${dir:-}" ] || cd "$dir"
        if [ -n "${6:-}" ]; then
            export BUILD_DIR=$6 ASAN_BUILD_DIR=$6
        fi
        if [ -n "${relative:-}" ]; then
            cd "$copy"
            exec ${shell:-} "scripts/$script"
        fi
        exec ${shell:-} "$copy/scripts/$script"
    ) > "$work/out" 2>&1 < /dev/null || code=$?
    took=$(cat "$work/steps" 2> /dev/null | tr '\n' ' ' || true)
    after=$(ls -AR "${places[@]}")
    local problem=""
    [ "$took" = "$steps" ] || problem="$problem; ran '$took', expected '$steps'"
    [ -z "$text" ] || grep -qF -- "$text" "$work/out" || problem="$problem; output lacks '$text'"
    if [ -z "$steps" ]; then
        [ "$code" -ne 0 ] || problem="$problem; ended well"
        [ "$before" = "$after" ] ||
            problem="$problem; made files: $(diff <(echo "$before") <(echo "$after") | tr '\n' ' ' || true)"
    fi
    if [ -n "$problem" ]; then
        echo "FAIL $name ($script):${problem#;}" >&2
        sed 's/^/    /' "$work/out" >&2
        failures=$((failures + 1))
    fi
}

# Each character with scripts/build, which the others run; each script with one of them in the
# tree's path and in the build folder's.
i=0
for character in '#' ';' '$' '"' '\' '|' '<' '>' '[' ']' $'\t' $'\n'; do
    i=$((i + 1))
    folder="$work/refused$i/a${character}b"
    tree "$folder"
    case $character in
    [[:cntrl:]]) text="holds a control character" ;;
    *) text="holds \"$character\"" ;;
    esac
    run "tree in a folder holding $(printf %q "$character")" "$folder" build "" "$text"
done
clean="$work/clean/plain"
tree "$clean"
for script in start demo test test-sanitize; do
    run "tree in a folder holding #" "$work/refused1/a#b" "$script" "" 'holds "#"'
done
for script in build start demo test test-sanitize; do
    run "build folder holding ;" "$clean" "$script" "" "holds \";\"" "$work/clean/out;side"
done

# A name in Latin-1, which Qt's AUTOGEN cannot read.
folder="$work/latin1/caf"$'\xe9'
tree "$folder"
run "tree in a folder named in Latin-1" "$folder" build "" "a byte that is not UTF-8"
run "build folder named in Latin-1" "$clean" test "" "a byte that is not UTF-8" "$folder/build"
# A tree whose own folder's name ends with a line break.
tree "$work/line-break" travenor$'\n'
name_=travenor$'\n' run "tree in a folder whose name ends with a line break" "$work/line-break" build "" \
    "holds a control character"
# A relative BUILD_DIR where it lands: in a working folder that holds "$", and out of it.
mkdir -p "$work/cwd/a\$b"
dir="$work/cwd/a\$b" run "relative build folder in a folder holding \$" "$clean" build "" 'holds "$"' out
dir="$work/cwd/a\$b" run "relative build folder out of a folder holding \$" "$clean" build "cmake cmake " "" \
    ../out
[ -e "$work/cwd/out/.build-lock" ] || { echo "FAIL relative build folder: not built in $work/cwd/out" >&2; failures=$((failures + 1)); }
# Run by sh, as a habit has it.
for script in build start demo test test-sanitize; do
    shell=sh run "run by sh, a tree in a folder holding #" "$work/refused1/a#b" "$script" "" 'holds "#"'
done
shell=sh run "run by sh" "$clean" test "setup cmake cmake ctest " ""

# A tree through a link: judged, and handed to CMake, where it really lies.
mkdir "$work/links"
ln -s "$clean" "$work/links/link #1"
run "tree through a link named with #" "$work/links/link #1" build "cmake cmake " ""
real=$(realpath "$clean/travenor")
mapfile -t words 2> /dev/null < "$work/steps.cmake" || words=()
[ "${words[*]:0:4}" = "-S $real -B $real/build" ] || {
    echo "FAIL tree through a link: cmake was given ${words[*]:0:4}, not the tree's real path $real" >&2
    failures=$((failures + 1))
}
ln -s "$work/refused1/a#b" "$work/links/plain"
run "tree through a plain link into a folder holding #" "$work/links/plain" build "" 'holds "#"'
# With the real cmake (a project of nothing), built from within a link to the tree, then by its
# real path: CMake takes the one tree and build by their real paths (at its first run it would name
# them by the road the shell took to its working folder, "#" and all).
tree "$work/cmake"
printf '%s\n' 'cmake_minimum_required(VERSION 3.25)' 'project(Nothing LANGUAGES NONE)' > "$work/cmake/travenor/CMakeLists.txt"
ln -s "$work/cmake/travenor" "$work/links/cmake #1"
real=$(realpath "$work/cmake/travenor")
for road in "$work/links/cmake #1" "$real"; do
    if ! (cd "$road" && PATH=${PATH#*:} bash scripts/build) > "$work/out" 2>&1 ||
        ! grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$real" "$real/build/CMakeCache.txt"; then
        echo "FAIL built with cmake from $road: not as the tree at $real" >&2
        sed 's/^/    /' "$work/out" >&2
        grep '^CMAKE_HOME_DIRECTORY' "$real/build/CMakeCache.txt" >&2 || true
        failures=$((failures + 1))
    fi
done
# Run without "./" where a folder that CDPATH names holds scripts/ too.
mkdir -p "$work/cdpath/scripts"
CDPATH="$work/cdpath" relative=1 shell=bash run "bash scripts/build with CDPATH" "$clean" build "cmake cmake " ""
CDPATH="$work/cdpath" relative=1 shell=bash run "bash scripts/test with CDPATH" "$clean" test \
    "setup cmake cmake ctest " ""

# Everything else is taken.
folder="$work/taken/R&D, 2026 - Studio Köln's servers: ^\`x\` *?(){}%=!~@+"
tree "$folder"
run "tree in a folder of characters it takes" "$folder" build "cmake cmake " ""
run "tree in a folder of characters it takes" "$folder" test "setup cmake cmake ctest " ""

[ "$failures" -eq 0 ] && echo "ok"
