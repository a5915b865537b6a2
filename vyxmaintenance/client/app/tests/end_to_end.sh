#!/usr/bin/env bash
# end_to_end.sh OUTPUT_DIR TOOLS_DIR SCREENSHOT_DIR
# The maintenance test server announced by WS-Discovery, travenor (with its test driver) under a
# virtual X server: the server appears, selecting it fills the workspace, a gather writes the
# collection into a folder and a download into another, the task page shows both finished and
# no other task (the server has none of its own), closing the window ends the program with 0, and the log file holds the start-up, discovery
# and request records.
set -euo pipefail
. "$(dirname "$0")/e2e_common.sh"
tools=$2
screenshots=$3
e2e_prepare "$1"
cp "$tools/travenor-automation" "$work/bin/"
mkdir -p "$work/server" "$work/gathered" "$work/downloaded"

# The server streams this file as every gathered collection.
collection="$work/server/collection_e2e.tar"
tar -cf "$collection" -C "$work/bin" Copyright.txt docs

e2e_serve "$tools" "E2E-Server" "$collection"

code=0
e2e_display
e2e_run timeout 150 "$work/bin/travenor-automation" --gather-into "$work/gathered" \
    --download-into "$work/downloaded" --expect-url "$url" --screenshots "$screenshots" || code=$?
echo "travenor exited with $code"
[ "$code" -eq 0 ]

cmp "$collection" "$work/gathered/collection_e2e.tar"
[ -z "$(ls "$work/gathered" | grep -v '^collection_e2e.tar$' || true)" ] || { echo "stray files" >&2; exit 1; }
cmp "$collection" "$work/downloaded/collection_e2e.tar"
[ -z "$(ls "$work/downloaded" | grep -v '^collection_e2e.tar$' || true)" ] || { echo "stray files" >&2; exit 1; }

log=$(e2e_log_file)

e2e_expect_record "$log" "startup       Start logging ..."
e2e_expect_record "$log" "WebServiceRepositoryWithFilter::OnServiceAdded - Added service $url"
e2e_expect_record "$log" "Maintenance Client - Command: ListAvailableLogs processed"
e2e_expect_record "$log" "through streaming DIME"
e2e_expect_record "$log" "Maintenance Client - Command: GatherLogs processed"
e2e_expect_record "$log" "Maintenance Client - Command: FetchLogs processed"
echo "end to end: listed, selected, gathered, downloaded and closed"
