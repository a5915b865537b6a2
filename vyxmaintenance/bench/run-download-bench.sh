#!/usr/bin/env bash
# Downloads a 1 GiB collection from the maintenance test server through the client, and the
# same file from nginx with curl, on loopback inside a private network namespace; prints both
# throughputs and the client's peak memory growth. Installs nginx and curl when missing.
#   vyxmaintenance/bench/run-download-bench.sh [BUILD_DIR] [RUNS]
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build_dir=$(cd "${1:-$top/build}" && pwd)
runs=${2:-3}

if ! command -v nginx >/dev/null || ! command -v curl >/dev/null; then
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends nginx-light curl
fi
nginx_bin=$(command -v nginx || echo /usr/sbin/nginx)

if [ "${VYX_BENCH_INSIDE:-}" != "1" ]; then
    VYX_BENCH_INSIDE=1 exec "$top/scripts/netns-run" "$0" "$build_dir" "$runs"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/download-bench.XXXXXX")
chmod 755 "$work"
server_pid=
cleanup() {
    [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
    [ -f "$work/nginx.pid" ] && kill "$(cat "$work/nginx.pid")" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/served" "$work/into"
head -c 1073741824 /dev/urandom > "$work/served/collection.bin"
chmod 644 "$work/served/collection.bin"

cat > "$work/nginx.conf" <<CONF
worker_processes 1;
pid $work/nginx.pid;
error_log $work/nginx-error.log;
events { worker_connections 64; }
http {
    access_log off;
    sendfile on;
    client_body_temp_path $work/tmp-body;
    proxy_temp_path $work/tmp-proxy;
    fastcgi_temp_path $work/tmp-fastcgi;
    uwsgi_temp_path $work/tmp-uwsgi;
    scgi_temp_path $work/tmp-scgi;
    server {
        listen 127.0.0.1:8081;
        root $work/served;
    }
}
CONF
"$nginx_bin" -c "$work/nginx.conf"

port=8080
"$build_dir/tests/maintenance-testserver" --port "$port" --file "$work/served/collection.bin" > "$work/server.out" &
server_pid=$!
for _ in $(seq 50); do
    grep -q http "$work/server.out" 2>/dev/null && break
    sleep 0.1
done

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
client_rates=()
curl_rates=()
peaks=()
for run in $(seq "$runs"); do
    rm -f "$work/into/"*
    line=$("$build_dir/benchmarks/download-bench" "http://127.0.0.1:$port" "$work/into" collection.bin)
    cmp -s "$work/served/collection.bin" "$work/into/collection.bin" || { echo "run $run: downloaded file differs" >&2; exit 1; }
    echo "client run $run: $line"
    client_rates+=("$(sed -E 's/.*MiB\/s=([0-9.]+).*/\1/' <<< "$line")")
    peaks+=("$(sed -E 's/.*peak_growth_KiB=([0-9-]+).*/\1/' <<< "$line")")
    rm -f "$work/into/"*
    speed=$(curl -s -o "$work/into/collection.bin" -w '%{speed_download}' "http://127.0.0.1:8081/collection.bin")
    rate=$(awk -v s="$speed" 'BEGIN { printf "%.1f", s / 1048576 }')
    echo "curl   run $run: MiB/s=$rate"
    curl_rates+=("$rate")
done

client=$(printf '%s\n' "${client_rates[@]}" | median)
curl_rate=$(printf '%s\n' "${curl_rates[@]}" | median)
peak=$(printf '%s\n' "${peaks[@]}" | sort -n | tail -1)
awk -v c="$client" -v r="$curl_rate" -v p="$peak" 'BEGIN {
    printf "median client %.1f MiB/s, curl from nginx %.1f MiB/s: %.0f %% of curl (target 80 %%)\n", c, r, 100 * c / r
    printf "largest peak memory growth of the client: %.1f MiB (target under 32 MiB)\n", p / 1024
}'
