#!/usr/bin/env bash
# build_folder_names.sh
# scripts/build, start, demo, test and test-sanitize, copied into folders of many names, with
# stand-ins for set-up, cmake and ctest that note each call:
# - where the tree's or the build folder's path holds a character the build cannot take, each
#   script says so at once, naming the character, and has installed, configured, built and made
#   nothing, also nothing beside the tree;
# - where it holds only characters the build takes, build and test go on to set-up and cmake.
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
# PATH is a list split at ":", which the tree's folder may hold: the stand-ins' folder goes in by a
# descriptor of this script's.
exec 6< "$work/bin"
export PATH="/proc/$$/fd/6:$PATH" VYX_STEPS="$work/steps"
unset BUILD_DIR ASAN_BUILD_DIR

# tree FOLDER: a copy of the scripts in FOLDER/travenor, with a set-up that only notes its call
tree()
{
    local script
    mkdir -p "$1/travenor/scripts"
    for script in build start demo test test-sanitize skipped-cases; do
        cp "$top/scripts/$script" "$1/travenor/scripts/"
    done
    cp -r "$top/scripts/lib" "$1/travenor/scripts/"
    printf '#!/bin/sh\necho setup >> "$VYX_STEPS"\n' > "$1/travenor/scripts/setup"
    chmod +x "$1/travenor/scripts/setup"
}

failures=0
# run NAME FOLDER SCRIPT EXPECTED_STEPS TEXT [BUILD_DIR]: SCRIPT of the copy in FOLDER took the
# steps and said TEXT; a refused run (no steps) left FOLDER and its parent as they were
run()
{
    local name=$1 folder=$2 script=$3 steps=$4 text=$5 before after took code=0
    before=$(ls -AR "$(dirname "$folder")")
    rm -f "$work/steps"
    if [ -n "${6:-}" ]; then
        BUILD_DIR=$6 ASAN_BUILD_DIR=$6 "$folder/travenor/scripts/$script" > "$work/out" 2>&1 < /dev/null || code=$?
    else
        "$folder/travenor/scripts/$script" > "$work/out" 2>&1 < /dev/null || code=$?
    fi
    took=$(cat "$work/steps" 2> /dev/null | tr '\n' ' ' || true)
    after=$(ls -AR "$(dirname "$folder")")
    local problem=""
    [ "$took" = "$steps" ] || problem="$problem; ran '$took', expected '$steps'"
    [ -z "$text" ] || grep -qF -- "$text" "$work/out" || problem="$problem; output lacks '$text'"
    if [ -z "$steps" ]; then
        [ "$code" -ne 0 ] || problem="$problem; ended well"
        [ "$before" = "$after" ] || problem="$problem; made files: $(diff <(echo "$before") <(echo "$after") | tr '\n' ' ')"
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

# Everything else is taken.
folder="$work/taken/R&D, 2026 - Studio Köln's servers: ^\`x\` *?(){}%=!~@+"
tree "$folder"
run "tree in a folder of characters it takes" "$folder" build "cmake cmake " ""
run "tree in a folder of characters it takes" "$folder" test "setup cmake cmake ctest " ""

[ "$failures" -eq 0 ] && echo "ok"
