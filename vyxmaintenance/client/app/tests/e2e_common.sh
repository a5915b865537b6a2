# Sourced by the end-to-end scripts, which run inside scripts/netns-run.
#
# e2e_prepare OUTPUT_DIR: copies the output folder to a fresh $work/bin (the program must find its
# libraries and documents beside itself), points the data and runtime folders into $work and
# removes $work and every process listed in $e2e_pids on exit. A killed run's
# $work is named as the tests' temporary folders are, and the next test that makes one removes it.
e2e_pids=()

# e2e_quote TEXT: TEXT as one word of /bin/sh's language, in single quotes, for a script that a
# test writes (bash's printf %q may write $'...', which /bin/sh does not read).
e2e_quote()
{
    printf "'%s'" "${1//\'/\'\\\'\'}"
}

# e2e_folder PREFIX: a fresh folder below the tests' temporary folder.
e2e_folder()
{
    mktemp -d "${VYX_TEST_TMPDIR:-/tmp}/vyxtest-$$-$1-XXXXXX"
}

# e2e_bound CMD [ARG...] &: runs CMD in the background; it is killed when this script ends,
# however it ends (SIGKILL included). Only with "&" or in "( )": the function's own process
# becomes CMD. e2e_bound_term sends SIGTERM instead, which `timeout` passes to all it started.
e2e_bound()
{
    exec setpriv --pdeathsig KILL -- /bin/sh -c '[ "$PPID" = "$0" ] || exit 126; exec "$@"' "$$" "$@"
}
e2e_bound_term()
{
    exec setpriv --pdeathsig TERM -- /bin/sh -c '[ "$PPID" = "$0" ] || exit 126; exec "$@"' "$$" "$@"
}

# What the script started ends before $work goes, the last started first (a program before its
# display).
e2e_cleanup()
{
    local i
    for ((i = ${#e2e_pids[@]} - 1; i >= 0; i--)); do
        kill "${e2e_pids[$i]}" 2>/dev/null || true
        wait "${e2e_pids[$i]}" 2>/dev/null || true
    done
    rm -rf "$work"
}

# e2e_run CMD [ARG...]: runs CMD and answers its exit code. However this script ends, CMD has
# ended before $work goes: the clean-up ends it with SIGTERM (which `timeout` passes to all it
# started) and waits for it, and SIGKILL of this script sends it SIGTERM.
e2e_run()
{
    local code=0
    e2e_bound_term "$@" &
    e2e_pids+=($!)
    wait "$!" || code=$?
    return "$code"
}

# e2e_display [XVFB_ARG...]: a virtual X server of this script's own on a free display, which ends
# with the script however it ends; exports DISPLAY and XAUTHORITY (with its cookie) for what is
# started after it, and its cookie as e2e_cookie. (xvfb-run would outlive a killed script, and its
# X server with it.)
e2e_display()
{
    local number _
    e2e_cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
    : > "$work/xserver.auth"
    xauth -q -f "$work/xserver.auth" add :0 MIT-MAGIC-COOKIE-1 "$e2e_cookie"
    e2e_bound_term Xvfb -displayfd 3 -nolisten tcp -auth "$work/xserver.auth" -screen 0 1600x1000x24 \
        "$@" 3> "$work/display" > "$work/xvfb.log" 2>&1 &
    e2e_pids+=($!)
    for _ in $(seq 600); do
        [ -s "$work/display" ] && break
        sleep 0.1
    done
    number=$(cat "$work/display")
    [ -n "$number" ] || { echo "Xvfb did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
    export DISPLAY=":$number" XAUTHORITY="$work/xauthority"
    : > "$XAUTHORITY"
    xauth -q -f "$XAUTHORITY" add ":$number" MIT-MAGIC-COOKIE-1 "$e2e_cookie"
}

e2e_prepare()
{
    work=$(e2e_folder travenor)
    trap e2e_cleanup EXIT
    mkdir -p "$work/bin"
    # Without their owner, which a user's namespace cannot name when it is root (as in CI).
    cp -a --no-preserve=ownership "$1"/. "$work/bin"/
    export XDG_DATA_HOME="$work/data"
    export XDG_RUNTIME_DIR="$work/runtime"
    mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
    unset QT_QPA_PLATFORM
}

# The program's log file of this run.
e2e_log_file()
{
    ls "$XDG_DATA_HOME"/VYX/MaintenanceClient/log/maintenance_client_*_pid*.txt
}

# e2e_expect_record FILE TEXT: the log file holds a line containing TEXT.
e2e_expect_record()
{
    if ! grep -qF -- "$2" "$1"; then
        echo "log record missing: $2" >&2
        return 1
    fi
}

# e2e_serve TOOLS_DIR NAME FILE [SERVER_ARG...]: the maintenance test server on port 8070 with
# FILE as its collection, announced by WS-Discovery under NAME; sets $url.
e2e_serve()
{
    local tools=$1 name=$2 file=$3
    shift 3
    e2e_bound "$tools/maintenance-testserver" --port 8070 --file "$file" "$@" > "$work/server/url" &
    e2e_pids+=($!)
    for _ in $(seq 100); do
        [ -s "$work/server/url" ] && break
        sleep 0.1
    done
    url=$(head -n 1 "$work/server/url")
    [ "$url" = "http://127.0.0.1:8070" ] || { echo "test server did not start" >&2; exit 1; }

    e2e_bound "$tools/wsdd-announcer" --url "$url" --name "$name" --seconds 120 &
    e2e_pids+=($!)
}

# e2e_script_copy SCRIPT NAME: copies a script of scripts/ to $work/scripts/NAME, with what the
# scripts there source, beside stand-ins for scripts/setup and scripts/build that note their calls
# in $work/steps (found from their own place: no path is written into them).
e2e_script_copy()
{
    local step
    mkdir -p "$work/scripts"
    cp "$1" "$work/scripts/$2"
    cp -r "$(dirname "$1")/lib" "$work/scripts/"
    for step in setup build; do
        printf '#!/bin/sh\necho %s >> "$(dirname "$0")/../steps"\n' "$step" > "$work/scripts/$step"
        chmod +x "$work/scripts/$step"
    done
}

# e2e_verdict NAME PROBLEMS: prints ok, or FAIL with PROBLEMS ("; "-separated) and the output of
# the run in $work/out, and counts a failure in $e2e_failures.
e2e_failures=0
e2e_verdict()
{
    if [ -n "$2" ]; then
        echo "FAIL $1:${2#;}" >&2
        sed 's/^/    /' "$work/out" >&2
        e2e_failures=$((e2e_failures + 1))
    else
        echo "ok   $1"
    fi
}

# e2e_script_verdict NAME CODE EXPECTED_CODE EXPECTED_STEPS TEXT [PROBLEM]: the run of a copied
# script, whose output is in $work/out, against its expected exit code, the steps it took and
# TEXT (if any) in its output (e2e_verdict).
e2e_script_verdict()
{
    local name=$1 code=$2 expected=$3 steps=$4 text=$5 problem=${6:-} took
    took=$(cat "$work/steps" 2>/dev/null | tr '\n' ' ' || true)
    rm -f "$work/steps"
    [ "$code" -eq "$expected" ] || problem="$problem; ended with $code, expected $expected"
    [ "$took" = "$steps" ] || problem="$problem; ran '$took', expected '$steps'"
    [ -z "$text" ] || grep -qF -- "$text" "$work/out" || problem="$problem; output lacks '$text'"
    e2e_verdict "$name" "$problem"
}
