#!/usr/bin/env bash
# discovery_port_held.sh OUTPUT_DIR TOOLS_DIR
# Another socket holds UDP port 3702 without address reuse: travenor must show the "Critical"
# box, end with exit code 1 once the box is closed and log why. The box and the records are
# checked as well as the code; in the sanitized build a report ends the program with 23 instead.
set -euo pipefail
here=$(dirname "$0")
. "$here/e2e_common.sh"
tools=$2
e2e_prepare "$1"
e2e_display
code=0
e2e_run "$tools/vyx_holdport" 3702 "$here/start_and_close.sh" --inner "$work" "$tools/vyx_xclose" "Critical" ||
    code=$?
[ "$code" -eq 1 ]

log=$(e2e_log_file)
e2e_expect_record "$log" "startup       Start logging ..."
e2e_expect_record "$log" "Fatal error (0): WSDDClient - Starting WSDD client with ip failed."
e2e_expect_record "$log" "Important: WSDDClient - Error WSDD Client."
e2e_expect_record "$log" "app           WSDDClient failed to start!"
echo "start-up failed as expected"
