#!/usr/bin/env bash
# Runs the command server benchmark inside a private network namespace.
# Usage: run-command-server-bench.sh [BUILD_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/../../.." && pwd)
build_dir=${1:-"$top/build"}
cmake --build "$build_dir" --target command_server_benchmark >/dev/null
exec "$top/scripts/netns-run" "$build_dir/benchmarks/command_server_benchmark"
