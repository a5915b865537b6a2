#!/usr/bin/env bash
# start_without_display.sh START_SCRIPT BUILD_DIR
# scripts/start with neither DISPLAY nor WAYLAND_DISPLAY set: it names the missing display and
# ends with 1 before it installs or builds anything, rather than aborting in the program after
# the build. A copy of the script runs beside stand-ins for scripts/setup and scripts/build that
# note their calls, with the program of BUILD_DIR.
set -euo pipefail
work=$(mktemp -d "${VYX_TEST_TMPDIR:-/tmp}/start-XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scripts" "$work/data"
cp "$1" "$work/scripts/start"
for step in setup build; do
    printf '#!/bin/sh\necho %s >> "%s/steps"\n' "$step" "$work" > "$work/scripts/$step"
    chmod +x "$work/scripts/$step"
done

code=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_DATA_HOME="$work/data" BUILD_DIR="$2" \
    "$work/scripts/start" > "$work/out" 2> "$work/err" || code=$?
cat "$work/out" "$work/err"
[ "$code" -eq 1 ] || { echo "start ended with $code, expected 1" >&2; exit 1; }
grep -q "no display" "$work/err" || { echo "start did not name the missing display" >&2; exit 1; }
[ ! -e "$work/steps" ] || { echo "start ran $(tr '\n' ' ' < "$work/steps")without a display" >&2; exit 1; }
echo "start without a display: named it and stopped"
