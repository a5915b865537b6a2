#!/usr/bin/env bash
# close_while_downloading.sh OUTPUT_DIR TOOLS_DIR
# travenor (with its test driver) under a virtual X server downloads a collection from a test
# server that stops sending after 1 MiB; the window is closed while the download runs. The
# program ends with 0 within 2.5 s of the close, no command or polling thread outlives the run,
# and the download folder is left empty.
set -euo pipefail
. "$(dirname "$0")/e2e_common.sh"
tools=$2
e2e_prepare "$1"
cp "$tools/travenor-automation" "$work/bin/"
mkdir -p "$work/server" "$work/gathered" "$work/downloaded"

collection="$work/server/collection_close.bin"
head -c 4194304 /dev/urandom > "$collection"

e2e_serve "$tools" "Close-Server" "$collection" --hold-after 1048576

code=0
e2e_display
e2e_run timeout 120 "$work/bin/travenor-automation" --gather-into "$work/gathered" \
    --download-into "$work/downloaded" --expect-url "$url" --close-while-downloading || code=$?
echo "travenor exited with $code"
[ "$code" -eq 0 ]

left=$(ls -A "$work/downloaded")
[ -z "$left" ] || { echo "left in the download folder: $left" >&2; exit 1; }
echo "closed while downloading: nothing left behind"
