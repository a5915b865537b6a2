#!/usr/bin/env bash
# setup_as_found.sh SETUP [CASE...]
# scripts/setup installing wsdd through stand-ins for apt, dpkg and sudo (setup_standins/, whose wsdd
# enables its unit and starts it unless policy-rc.d forbids it), ended in every way a user's
# set-up can end; each time, once all it started has ended, the host is as it found it: an
# administrator's policy-rc.d back byte for byte (or none), no unit enabled that was not before,
# no service started, no package left half set up, nothing of set-up left behind. It runs in a
# private mount namespace with empty folders over /usr/sbin and /etc/systemd/system (for a user,
# in a user namespace of its own), where no command can reach the machine's own apt, dpkg or sudo.
# CASE names (the words before the colon in the output) pick cases; by default all run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
setup=$(readlink -f "$1")
shift

if [ "${VYX_SETUP_TEST_INSIDE:-}" != 1 ]; then
    . "$here/../../vyxmaintenance/client/app/tests/e2e_common.sh"
    unshare=(unshare --mount --propagation private)
    [ "$(id -u)" -eq 0 ] || unshare=(unshare --user --map-root-user --mount --propagation private)
    if ! "${unshare[@]}" true 2> /dev/null; then
        echo "skipped: no private mount namespace can be made here (${unshare[*]})"
        exit 0
    fi
    work=$(e2e_folder setup)
    trap 'rm -rf "$work"' EXIT
    code=0
    VYX_SETUP_TEST_INSIDE=1 VYX_SETUP_TEST_WORK="$work" "${unshare[@]}" -- "$0" "$setup" "$@" || code=$?
    exit "$code"
fi

work=$VYX_SETUP_TEST_WORK
# A sweep's workers share the folder of the run that starts them.
shared=${VYX_SETUP_TEST_SHARED:-$work}
# Folders of the test's own over those of the policy and the enablement links.
mkdir -m 755 "$work/sbin" "$work/systemd"
mount --bind "$work/sbin" /usr/sbin
mount --bind "$work/systemd" /etc/systemd/system
# The stand-ins at a folder of their own first on PATH (this tree's path may hold a colon, which
# would split PATH), and over every program of their names that PATH could reach otherwise; any
# other program of apt or dpkg there only notes that it was called without a stand-in. A worker
# has them from the run that starts it (and checks them below).
standins=/usr/local/sbin
if [ -z "${VYX_SETUP_TEST_SHARED:-}" ]; then
    if ! mount -t tmpfs -o mode=755 none "$standins" 2> /dev/null; then
        echo "refused: no stand-ins can be put at $standins here, and set-up would reach the real apt"
        exit 1
    fi
    cp "$here/setup_standins/"* "$standins/"
    printf '%s\n' '#!/bin/sh' 'echo "no stand-in: ${0##*/} $*" >> "$SETUP_STANDIN_DB/calls"' 'exit 1' \
        > "$work/no-stand-in"
    chmod 755 "$work/no-stand-in"
fi
export PATH="$standins:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"
IFS=: read -r -a path_folders <<< "$PATH"
# stand_in PROGRAM: the stand-in for the program at that path.
stand_in()
{
    stand_in=$standins/${1##*/}
    [ -e "$stand_in" ] || stand_in=$shared/no-stand-in
}
for folder in "${path_folders[@]}"; do
    for program in "$standins"/* "$folder"/apt* "$folder"/dpkg*; do
        program=$folder/${program##*/}
        [ "$folder" != "$standins" ] && [ -e "$program" ] || continue
        stand_in "$program"
        [ "$program" -ef "$stand_in" ] || mount --bind "$stand_in" "$program" 2> /dev/null || true
    done
done
# Checked before anything runs: one of the machine's own still in reach stops the test.
for folder in "${path_folders[@]}"; do
    for program in "$standins"/* "$folder"/apt* "$folder"/dpkg*; do
        program=$folder/${program##*/}
        [ "$folder" != "$standins" ] && [ -e "$program" ] || continue
        stand_in "$program"
        if ! [ "$program" -ef "$stand_in" ]; then
            echo "refused: set-up would reach the machine's own $program"
            exit 1
        fi
    done
done
# No case may reach the machine's own apt or dpkg: the first of each name on PATH is its stand-in.
for tool in apt-get dpkg dpkg-query systemctl update-rc.d sudo; do
    if [ "$(command -v "$tool")" != "$standins/$tool" ]; then
        echo "setup_as_found: $tool is not the stand-in but $(command -v "$tool"); nothing was run" >&2
        exit 1
    fi
done
export SETUP_STANDIN_DB="$work/db"
export TMPDIR="$work/tmp"
export LC_ALL=C.UTF-8
policy=/usr/sbin/policy-rc.d
admin="$work/admin-policy-rc.d"
printf '#!/bin/sh\n# the administrator'"'"'s own: every service may start\nexit 0\n' > "$admin"
chmod 750 "$admin"
touch -d '2001-02-03 04:05:06' "$admin"
# What fresh puts in place: wsdd not installed, a unit the administrator enabled and, with "with",
# the administrator's policy-rc.d.
for policy_case in with without; do
    mkdir -p "$work/fresh-$policy_case/"{sbin,systemd/multi-user.target.wants,db/status,tmp}
    chmod 755 "$work/fresh-$policy_case/"*
    echo not-installed > "$work/fresh-$policy_case/db/status/wsdd"
    ln -s /lib/systemd/system/ssh.service "$work/fresh-$policy_case/systemd/multi-user.target.wants/ssh.service"
done
cp -a "$admin" "$work/fresh-with/sbin/policy-rc.d"
picked=("$@")
shopt -s nullglob dotglob globstar

# nap SECONDS: a pause that starts no process (a FIFO that nothing writes to).
mkfifo "$work/nap"
exec {napfd}<> "$work/nap"
nap()
{
    read -r -t "$1" -u "$napfd" _ || true
}

failures=0
hangs=0
problem=""
# A problem of the case under way.
wrong()
{
    problem="$problem; $*"
}

# links: sets links to the enablement links below /etc/systemd/system (without starting a
# process: the sweeps look at them after each of their runs).
links()
{
    local link
    links=""
    for link in /etc/systemd/system/**; do
        [ ! -L "$link" ] || links+="$link "
    done
}

# fresh with|without: a host with wsdd not installed, a unit the administrator enabled and, with
# "with", the administrator's policy-rc.d (and nothing of an earlier run).
fresh()
{
    rm -rf "$work/db" "$work/tmp" "$work/out"* "$work/inject/"* /usr/sbin/* /etc/systemd/system/*
    cp -a "$work/fresh-$1/." "$work/"
    if [ -z "${links_before:-}" ]; then
        links
        links_before=$links
    fi
    policy_before=$1
}

# text FILE: sets text to the bytes of FILE.
text()
{
    text=""
    IFS= read -r -d '' text < "$1" || true
}

# The processes of this test's mount namespace besides the test itself.
others()
{
    local p
    found=()
    for p in /proc/[0-9]*; do
        [ "${p#/proc/}" != "$$" ] || continue
        [[ "$p/ns/mnt" -ef /proc/self/ns/mnt ]] 2> /dev/null && found+=("${p#/proc/}")
    done
    [ "${#found[@]}" -gt 0 ]
}

# The processes of others: their state, what they wait in, their command.
processes()
{
    local p wchan state line
    for p in "${found[@]}"; do
        read -r line 2> /dev/null < "/proc/$p/stat" || continue
        line=${line##*) }
        state=${line%% *}
        wchan=""
        read -r wchan 2> /dev/null < "/proc/$p/wchan" || true
        printf '\n      %s %s %s: %s' "$p" "$state" "${wchan:-?}" "$(tr '\0' ' ' 2> /dev/null < "/proc/$p/cmdline")"
    done
}

# settle: waits until all that set-up started has ended.
settle()
{
    local tries
    for ((tries = 0; tries < 1200; tries++)); do
        others || return 0
        nap 0.05
    done
    wrong "still running after 60 s:$(processes)"
    kill -KILL "${found[@]}" 2> /dev/null || true
}

# finished PID: waits for set-up to end and sets code to its exit code (127 for one disowned).
# One that has not ended within a minute hangs: what runs is named and killed, so that the test
# goes on.
finished()
{
    local tries
    code=0
    for ((tries = 0; tries < 1200; tries++)); do
        if ! alive "$1"; then
            wait "$1" 2> /dev/null || code=$?
            return 0
        fi
        nap 0.05
    done
    others || true
    wrong "hangs: set-up has not ended within 60 s:$(processes)"
    hangs=$((hangs + 1))
    kill -KILL "${found[@]}" 2> /dev/null || true
    wait "$1" 2> /dev/null || true
    code=hung
}

# await FILE: waits until the stand-ins write FILE in their database (or FILE, a path, appears).
await()
{
    local tries file=$1
    [[ $file == /* ]] || file=$work/db/$1
    for ((tries = 0; tries < 1200; tries++)); do
        [ ! -e "$file" ] || return 0
        nap 0.05
    done
    wrong "${1##*/} did not come within 60 s"
}

# await_said TEXT: waits until set-up's output holds TEXT.
await_said()
{
    local tries
    for ((tries = 0; tries < 1200; tries++)); do
        text "$work/out"
        [[ $text != *"$1"* ]] || return 0
        nap 0.05
    done
    wrong "set-up did not say \"$1\" within 60 s"
}

# start_setup OUT [VAR=VALUE...]: set-up (or the script that $instead names) as a user's terminal
# starts it, as the leader of a session (its process group too); sets $session. With waited=1 its
# exit code is kept for finished; else it is disowned (bash would name a signal that killed it).
start_setup()
{
    local out=$1
    shift
    # As from a terminal: a background job of this script would ignore an interrupt.
    env --default-signal=INT,QUIT "$@" setsid "${instead:-$setup}" > "$work/$out" 2>&1 < /dev/null &
    session=$!
    [ -n "${waited:-}" ] || disown "$session"
}

# run_setup OUT: one plain set-up to its end.
run_setup()
{
    "$setup" > "$work/$1" 2>&1 < /dev/null &
    finished "$!"
    [ "$code" = 0 ] || [ "$code" = hung ] || wrong "set-up ended with $code"
}

# verdict NAME installed|any|none: the host as found, wsdd installed (with "any", installed or not
# at all, never half; with "none", not at all), and nothing running.
verdict()
{
    local name=$1 expected=$2 status
    settle
    local left=(/usr/sbin/*) admin_text
    if [ "$policy_before" = with ]; then
        text "$admin"
        admin_text=$text
        if [ ! -e "$policy" ]; then
            wrong "the administrator's policy-rc.d is gone"
        elif text "$policy" && [ "$text" != "$admin_text" ]; then
            wrong "the administrator's policy-rc.d is replaced by: $text"
        elif mapfile -t modes < <(stat -c '%a %y' "$admin" "$policy") && [ "${modes[0]}" != "${modes[1]}" ]; then
            wrong "the administrator's policy-rc.d came back as ${modes[1]}"
        fi
        left=("${left[@]/#$policy/}")
    elif [ -e "$policy" ]; then
        text "$policy"
        wrong "a policy-rc.d is left: $text"
    fi
    [ -z "${left[*]}" ] || wrong "left beside the policy: ${left[*]}"
    links
    [ "$links" = "$links_before" ] || wrong "enablement links now: $links"
    if [ -e "$work/db/started" ]; then
        text "$work/db/started"
        wrong "started: $text"
    fi
    if [ -e "$work/db/calls" ]; then
        while read -r status; do
            [[ "$status" != "no stand-in: "* ]] || wrong "called without a stand-in: ${status#*: }"
        done < "$work/db/calls"
    fi
    read -r status < "$work/db/status/wsdd"
    case "$expected:$status" in
        installed:installed | any:installed | any:not-installed | none:not-installed) ;;
        *) wrong "wsdd is $status" ;;
    esac
    left=("$work"/tmp/*)
    [ "${#left[@]}" -eq 0 ] || wrong "left in the temporary folder: ${left[*]}"
    if [ -n "$problem" ]; then
        echo "FAIL $name:${problem#;}"
        for out in "$work"/out*; do
            [ -s "$out" ] && sed "s|^|    ${out##*/}: |" "$out"
        done
        failures=$((failures + 1))
    elif [ -z "${quiet:-}" ]; then
        echo "ok   $name"
    fi
    problem=""
}

picked()
{
    [ "${#picked[@]}" -eq 0 ] && return 0
    local name
    for name in "${picked[@]}"; do
        [ "$name" != "$1" ] || return 0
    done
    return 1
}

# alive PID: the process runs (a zombie has ended).
alive()
{
    local line
    read -r line 2> /dev/null < "/proc/$1/stat" || return 1
    line=${line##*) }
    [ "${line%% *}" != Z ]
}

# session_of PID: sets sid to the session of the process.
session_of()
{
    local line="" fields
    read -r line 2> /dev/null < "/proc/$1/stat" || true
    read -r -a fields <<< "${line##*) } x x x x"
    sid=${fields[3]}
}

# session_alive SID: a process of that session runs.
session_alive()
{
    local stat line fields
    for stat in /proc/[0-9]*/stat; do
        read -r line 2> /dev/null < "$stat" || continue
        read -r -a fields <<< "${line##*) }"
        [ "${fields[3]}" != "$1" ] || [ "${fields[0]}" = Z ] || return 0
    done
    return 1
}

# release STEP LEADER: lets the stand-in held at STEP go on: at once where it runs outside the
# session that LEADER leads, which an ending of that session does not reach; else once set-up
# (the session's leader) has ended.
release()
{
    local tries
    session_of "$(cat "$work/db/held-$1" 2> /dev/null)"
    if [ "$sid" = "$2" ]; then
        for ((tries = 0; tries < 1200; tries++)); do
            alive "$2" || break
            nap 0.05
        done
    fi
    : > "$work/db/release"
}

# Set-up's terminal goes while wsdd is unpacked (the terminal program killed, as when its
# window is closed or the ssh link drops): its session hangs up and writes to it fail.
terminal_closed()
{
    fresh "$1"
    : > "$work/db/hold-unpack-wsdd"
    # The path as data, run by a plain shell rather than the user's own with its start-up files.
    SHELL=/bin/sh SETUP="$setup" script -qec 'exec "$SETUP"' /dev/null > "$work/out" 2>&1 < /dev/null &
    local terminal=$! leader
    await held-unpack-wsdd
    close_terminal "$terminal"
    release unpack-wsdd "$leader"
}

# close_terminal PID: kills the terminal program PID, as when its window is closed or the ssh link
# drops, and sets leader to its session's leader (the child of the terminal program).
close_terminal()
{
    local line fields stat
    leader=""
    for stat in /proc/[0-9]*/stat; do
        read -r line 2> /dev/null < "$stat" || continue
        read -r -a fields <<< "${line##*) }"
        [ "${fields[1]}" != "$1" ] || leader=${fields[3]}
    done
    kill -KILL "$1"
    wait "$1" 2> /dev/null || true
}

# signal_to_session SIGNAL STEP with|without: the signal to set-up's whole session while STEP
# holds (the desktop ending a session, Ctrl-C, a kill of the group). An install is let go, and
# set-up ends once it has; a download or an update of apt's lists is not: the signal stops it,
# and set-up ends without it. Set-up ends with the status of a shell that the signal ended.
signal_to_session()
{
    local expected=""
    fresh "$3"
    : > "$work/db/hold-$2"
    [ "$1" = KILL ] || expected=$((128 + $(kill -l "$1")))
    waited=$expected start_setup out
    await "held-$2"
    kill -s "$1" -- "-$session" 2> /dev/null || true
    case "$2" in
        unpack-*) release "$2" "$session" ;;
    esac
    finished "$session"
    [ -z "$expected" ] || [ "$code" = "$expected" ] || [ "$code" = hung ] ||
        wrong "set-up ended with $code, not $expected"
}

# state_key: sets key to all that set-up reads of the host, on one line: the files beside the
# policy (their text, whether they run, whether their time is other than the administrator's
# policy's), the enablement links, what the stand-ins' packages are, the services started, a call
# without a stand-in and what the temporary folder holds.
state_key()
{
    local file kind call
    key=""
    for file in /usr/sbin/* /etc/systemd/system/** "$work"/db/status/* "$work"/db/started "$work"/tmp/**; do
        if [ -L "$file" ]; then
            kind=link
        elif [ ! -e "$file" ]; then
            continue
        elif [ -d "$file" ]; then
            kind=folder
        else
            text "$file"
            kind="file $text"
            [ ! -x "$file" ] || kind+=" runs"
            [[ "$file" != /usr/sbin/* ]] || ! [[ "$file" -nt "$admin" || "$file" -ot "$admin" ]] ||
                kind+=" retimed"
        fi
        key+="$file: $kind; "
    done
    if [ -e "$work/db/calls" ]; then
        while read -r call; do
            [[ "$call" != "no stand-in: "* ]] || key+="$call; "
        done < "$work/db/calls"
    fi
    key=${key//"$work"/}
    printf -v key '%q' "$key"
}

# recovered: whether set-up again has already been seen to leave the host as found from the state
# that state_key names, by any worker of this sweep (noted in $VYX_SETUP_TEST_SHARED/recovered).
recovered()
{
    local known
    [ -f "$shared/recovered" ] || return 1
    while IFS= read -r known; do
        [ "$known" != "$key" ] || return 0
    done < "$shared/recovered"
    return 1
}

# A signal at every line set-up runs (TERM: asked to end; KILL: killed there, then set-up
# again). The lines come from one run that notes them; the signal is sent from bash's DEBUG trap
# before the first command of that line in each process of set-up. Workers, each in a mount
# namespace of its own, share the lines. Set-up starts from what it finds on the host alone, so
# after a kill that leaves a state from which set-up again has already put the host back, it is
# not run again (most lines change nothing that set-up reads: a kill there leaves what a kill at
# the line before it left).
inject="$here/setup_inject.bash"
inject_lines()
{
    local signal line expected attempt sent key skip before
    mkdir -p "$work/inject"
    for signal in ${VYX_SETUP_TEST_SIGNALS:-TERM KILL}; do
        expected=any
        [ "$signal" != KILL ] || expected=installed
        for line in "$@"; do
            # (a line that runs on some runs only is tried again)
            for attempt in 1 2 3; do
                fresh with
                BASH_ENV="$inject" VYX_INJECT_DIR="$work/inject" VYX_INJECT_LINE=$line \
                    VYX_INJECT_SIGNAL=$signal setsid "$setup" > "$work/out" 2>&1 < /dev/null &
                disown "$!"
                finished "$!"
                settle
                skip=""
                if [ "$signal" = KILL ]; then
                    state_key
                    if recovered; then
                        skip=1
                    else
                        run_setup out-again
                    fi
                fi
                sent=("$work"/inject/sent.*)
                if [ "${#sent[@]}" -eq 0 ] && [ "$attempt" -eq 3 ]; then
                    # A line of a wait that the plain runs reached may go unreached on a busy
                    # machine: noted, and counted against the sweep as a whole.
                    echo "note line: no command ran at line $line in three runs"
                    echo "$line" >> "$work/unreached"
                fi
                if [ -z "$skip" ] || [ -n "$problem" ]; then
                    before=$failures
                    quiet=1 verdict "line: $signal at line $line" "$expected"
                    # (only where the host is as found: a state that set-up again did not put
                    # back is tried again at each line that leaves it, and named each time)
                    [ "$signal" != KILL ] || [ "$failures" -ne "$before" ] ||
                        printf '%s\n' "$key" >> "$shared/recovered"
                fi
                [ "${#sent[@]}" -eq 0 ] || break
            done
        done
    done
}

# A signal to set-up's session at moments a short step apart over its run, and closer still just
# after each start and end of a stand-in's call, closest after apt's (one that reached the job as
# a step started or ended could leave it waiting for ever), then the same again every few
# milliseconds: set-up ends every time, without a shell error, and leaves the host as found.
# Ctrl-C, TERM and a hangup take turns. Items SIGNAL@COUNT+US: US microseconds after the stand-ins have said
# COUNT times that a call of theirs starts or ends (0: after set-up's start). Workers, each in a
# mount namespace of its own, share them.
signal_at_moments()
{
    local item when count us n tries line part steps
    for item in "$@"; do
        when=${item#*@}
        count=${when%+*}
        us=${when#*+}
        if [ "$hangs" -ge 3 ]; then
            wrong "not tried after three hangs: $item and those after it"
            verdict "moment: the rest" any
            break
        fi
        fresh with
        mkfifo "$work/db/steps"
        exec {steps}<> "$work/db/steps"
        start_setup out
        when="set-up's start"
        n=0
        part=""
        for ((tries = 0; n < count && tries < 1200; tries++)); do
            # (a read that times out keeps what it has read of a line)
            if read -r -t 0.05 -u "$steps" line; then
                when=$part$line
                part=""
                n=$((n + 1))
            else
                part=$part$line
                alive "$session" || break
            fi
        done
        printf -v line '%d.%06d' $((us / 1000000)) $((us % 1000000))
        nap "$line"
        # Then again and again until it ends, as an impatient user does.
        for ((tries = 0; tries < 12000; tries++)); do
            kill -s "${item%@*}" -- "-$session" 2> /dev/null || break
            nap 0.005
        done
        finished "$session"
        text "$work/out"
        [[ "$text" != *"$setup: line "* ]] || wrong "a shell error"
        quiet=1 verdict "moment: ${item%@*} $us us after $when" any
        # (once nothing of set-up runs that could still write to it)
        exec {steps}<&-
    done
}

# in_workers VARIABLE ITEM...: this script again in workers, each in a mount namespace of its own,
# with a share of the items in VARIABLE; what fails there fails here.
in_workers()
{
    local variable=$1 items w i part pids=() workers=4
    shift
    items=("$@")
    for ((w = 0; w < workers; w++)); do
        part=()
        for ((i = w; i < ${#items[@]}; i += workers)); do
            part+=("${items[$i]}")
        done
        mkdir -p "$work/worker$w"
        env VYX_SETUP_TEST_WORK="$work/worker$w" VYX_SETUP_TEST_SHARED="$work" "$variable=${part[*]}" \
            unshare --mount --propagation private -- "$0" "$setup" > "$work/worker$w.out" 2>&1 &
        pids+=($!)
    done
    for ((w = 0; w < workers; w++)); do
        wait "${pids[$w]}" || failures=$((failures + 1))
        cat "$work/worker$w.out"
    done
}

if [ -n "${VYX_SETUP_TEST_LINES:-}" ]; then
    read -r -a lines <<< "$VYX_SETUP_TEST_LINES"
    inject_lines "${lines[@]}"
    [ "$failures" -eq 0 ]
    exit
fi
if [ -n "${VYX_SETUP_TEST_MOMENTS:-}" ]; then
    read -r -a moments <<< "$VYX_SETUP_TEST_MOMENTS"
    signal_at_moments "${moments[@]}"
    [ "$failures" -eq 0 ]
    exit
fi

# A user, not root, whose set-up needs root, in French (LANG=fr_FR.UTF-8, as a desk's session
# has it): sudo asks for the password once, in French (its stand-in keeps no timestamp, so a
# second run would ask again); without sudo, or with a sudo that refuses (a user not in sudoers) or
# does not take the password, set-up names the missing packages, to run it again or the command
# for root, and changes nothing; a sudo that lets the user have set-up run through it passes on
# its status; Ctrl-C at sudo's prompt ends set-up with 130, and the terminal closed there with
# 129, and nothing more said. ANSWER: none, refuses, mistyped, interrupted, hangup, closed, allows or
# "allows 100" (set-up as root failed with 100). Fails where there is no road to a machine
# without sudo here.
as_user()
{
    local answer=$1 line words=() user=(env -u LC_ALL -u LC_MESSAGES LANG=fr_FR.UTF-8 unshare --user --)
    fresh without
    echo "$answer" > "$work/db/sudo-answers"
    if [ "$answer" = none ]; then
        mv "$standins/sudo" "$work/sudo"
        if [ -n "$(type -P sudo)" ]; then
            mv "$work/sudo" "$standins/sudo"
            echo "skipped sudo: none (this machine's sudo, under a stand-in, stays in reach)"
            return 1
        fi
    fi
    if [ "$answer" = hangup ] || [ "$answer" = closed ]; then
        # At a terminal of its own (as a nobody in a user namespace), which closes at sudo's
        # prompt: its shell, the session's leader, passes the hangup on to set-up's process group,
        # or keeps it (closed), as a leader that ignores it does.
        : > "$work/db/hold-sudo"
        rm -f "$work/status"
        SHELL=/bin/sh SETUP="$setup" STATUS="$work/status" script -qec 'trap : HUP
            env -u LC_ALL -u LC_MESSAGES LANG=fr_FR.UTF-8 unshare --user -- "$SETUP"; echo "$?" > "$STATUS"' \
            /dev/null > "$work/out" 2>&1 < /dev/null &
        local terminal=$! leader tries
        await held-sudo
        close_terminal "$terminal"
        [ -z "$leader" ] || [ "$answer" = closed ] || kill -HUP -- "-$leader" 2> /dev/null || true
        code=hung
        for ((tries = 0; tries < 1200; tries++)); do
            if [ -s "$work/status" ]; then
                read -r code < "$work/status"
                break
            fi
            nap 0.05
        done
        [ "$code" != hung ] || wrong "hangs: set-up has not ended within 60 s"
    else
        # (in a session of its own, as from a terminal, whose Ctrl-C reaches its process group)
        env --default-signal=INT,QUIT setsid "${user[@]}" "$setup" > "$work/out" 2>&1 < /dev/null &
        finished "$!"
    fi
    [ "$answer" != none ] || mv "$work/sudo" "$standins/sudo"
    if [ "$answer" != none ]; then
        [ "$(grep -c . "$work/db/asked" 2> /dev/null)" = 1 ] ||
            wrong "sudo asked for the password $(grep -c . "$work/db/asked" 2> /dev/null || true) times"
        grep -qF "[sudo] Mot de passe de " "$work/out" || wrong "sudo did not ask in the user's language"
    fi
    case "$answer" in
        allows*)
            local expected=${answer#allows}
            expected=${expected# }
            [ "$code" = "${expected:-0}" ] || [ "$code" = hung ] || wrong "it ended with $code"
            grep -qxF -- "sudo -- $setup" "$work/db/calls" || wrong "sudo was not asked to run set-up"
            ! grep -q "^setup:" "$work/out" || wrong "it says more than set-up as root"
            ;;
        interrupted | hangup | closed)
            local expected=130
            [ "$answer" = interrupted ] || expected=129
            [ "$code" = "$expected" ] || [ "$code" = hung ] || wrong "it ended with $code"
            ! grep -q "^setup:" "$work/out" || wrong "it says more after the $answer"
            ;;
        *)
            [ "$code" = 1 ] || [ "$code" = hung ] || wrong "it ended with $code"
            grep -qxF "setup: missing packages: wsdd" "$work/out" || wrong "the missing packages are not named"
            if [ "$answer" != none ]; then
                grep -q "did not take the password, run this again" <<< "$(tr '\n' ' ' < "$work/out")" ||
                    wrong "it does not say to run it again"
            fi
            # The command as a shell reads it, read here without a shell.
            line=$(grep -A1 -F "As root, run" "$work/out" | sed -n 2p || true)
            mapfile -t words < <(printf '%s\n' "$line" | xargs printf '%s\n' 2> /dev/null)
            [ "${#words[@]}" -eq 1 ] && [ "${words[0]}" = "$setup" ] ||
                wrong "the command for root is not this set-up: $line"
            ;;
    esac
    ! grep -q "^apt-get" "$work/db/calls" || wrong "apt-get ran"
}
for policy_case in with without; do
    name="closed terminal while installing, $policy_case an administrator's policy-rc.d"
    if picked terminal; then
        terminal_closed "$policy_case"
        verdict "terminal: $name" installed
    fi
    for signal in HUP INT TERM KILL; do
        if picked "$signal"; then
            signal_to_session "$signal" unpack-wsdd "$policy_case"
            verdict "$signal: $signal to set-up's session while installing, $policy_case an administrator's policy-rc.d" installed
        fi
    done
    if picked update; then
        signal_to_session TERM update "$policy_case"
        verdict "update: TERM to set-up's session while apt updates its lists, $policy_case an administrator's policy-rc.d" any
        rm -f "$work/db/hold-update"
        run_setup out-again
        verdict "update: and set-up again" installed
    fi
    if picked download; then
        signal_to_session INT download "$policy_case"
        verdict "download: Ctrl-C to set-up's session while apt downloads, $policy_case an administrator's policy-rc.d" none
    fi
    # apt or dpkg failing outright at a step: set-up says so and ends with a failure, and the host
    # is as found; a failure of dpkg's configuring what an interrupted install left is told, and
    # apt goes on and installs. A copy of set-up's own that fails ends it with 2, not with sudo's 1.
    if picked fail; then
        for step in update download install configure copy; do
            fresh "$policy_case"
            : > "$work/db/fail-$step"
            expected=none
            if [ "$step" = configure ]; then
                echo unpacked > "$work/db/status/wsdd"
                expected=installed
            fi
            # (set-up's own copy into the policy's folder, which is read-only)
            [ "$step" != copy ] || mount -o remount,bind,ro /usr/sbin
            "$setup" > "$work/out" 2>&1 < /dev/null &
            finished "$!"
            if [ "$step" = configure ]; then
                [ "$code" = 0 ] || [ "$code" = hung ] || wrong "set-up ended with $code"
                grep -q "^setup: dpkg could not configure" "$work/out" || wrong "dpkg's failure is not told"
            elif [ "$step" = copy ]; then
                mount -o remount,bind,rw /usr/sbin
                # (1 is sudo's own failure, which a user's set-up would tell after this)
                [ "$code" = 2 ] || [ "$code" = hung ] || wrong "set-up ended with $code, not 2"
                grep -q "^setup: the install failed" "$work/out" || wrong "the failure is not told"
            else
                [ "$code" != 0 ] || wrong "set-up ended with 0"
                grep -q "^setup: apt-get [a-z]* failed" "$work/out" || wrong "apt's failure is not told"
            fi
            verdict "fail: the $step step fails, $policy_case an administrator's policy-rc.d" "$expected"
        done
    fi
    # Set-up and everything it started killed at once (a power cut, the machine's kill of a
    # whole cgroup) while wsdd is unpacked; then set-up again.
    if picked cut; then
        fresh "$policy_case"
        : > "$work/db/hold-unpack-wsdd"
        start_setup out
        await held-unpack-wsdd
        others && kill -KILL "${found[@]}" 2> /dev/null || true
        finished "$session"
        settle
        rm -f "$work/db/hold-unpack-wsdd"
        run_setup out-again
        verdict "cut: all of set-up killed while installing, then set-up again, $policy_case an administrator's policy-rc.d" installed
    fi
    # The session that the install runs in (set-up's own where it runs it there) killed while
    # wsdd is unpacked, set-up going on.
    if picked job; then
        fresh "$policy_case"
        : > "$work/db/hold-unpack-wsdd"
        start_setup out
        await held-unpack-wsdd
        session_of "$(cat "$work/db/held-unpack-wsdd")"
        kill -KILL "$sid" 2> /dev/null || true
        release unpack-wsdd "$session"
        finished "$session"
        verdict "job: the install's session leader killed while installing, $policy_case an administrator's policy-rc.d" installed
    fi
    # A process that the install leaves running in a session of its own holds set-up's output:
    # set-up still ends.
    if picked linger; then
        fresh "$policy_case"
        : > "$work/db/linger"
        "$setup" > "$work/out" 2>&1 < /dev/null &
        finished "$!"
        [ "$code" = 0 ] || [ "$code" = hung ] || wrong "set-up ended with $code"
        kill -KILL "$(cat "$work/db/lingering")" 2> /dev/null || true
        verdict "linger: a process that the install leaves running holds set-up's output, $policy_case an administrator's policy-rc.d" installed
    fi
    # A second set-up while the first installs.
    if picked two; then
        fresh "$policy_case"
        : > "$work/db/hold-unpack-wsdd"
        start_setup out
        first=$session
        await held-unpack-wsdd
        start_setup out-second
        second=$session
        # The second one is under way before the first goes on: it waits, or has gone on to apt.
        for ((tries = 0; tries < 1200; tries++)); do
            ! grep -qs "waiting for another set-up" "$work/out-second" || break
            [ "$(grep -c "apt-get update" "$work/db/calls" 2> /dev/null)" -lt 2 ] || break
            nap 0.05
        done
        : > "$work/db/release"
        finished "$first"
        finished "$second"
        verdict "two: a second set-up while one installs, $policy_case an administrator's policy-rc.d" installed
    fi
done

# A stop asked while set-up starts its job, or while the job starts a step: env, as the keeper
# runs it for the job or the step, is held where the keeper's child still ignores the ending
# signals (setup_inject.bash); the signal goes to set-up's session, and the keeper is let go once
# set-up has said that it ends. The held step, and any after it, does not run (nor does any step
# of apt where the job was held), and set-up ends with the signal's status; so does scripts/test
# (its build and tests through stand-ins for cmake and ctest that note their calls), which then
# builds and tests nothing. With "unwoken", set-up has not run since the signal came (stopped, as
# on a busy runner, until the job has ended): the step must not start either. Rows: SIGNAL, whose
# session, the held env's words, what it starts.
if picked start; then
    for row in "INT setup --job job" "TERM setup --job job" "HUP setup --job job" "INT test --job job" \
        "TERM setup --download-only download" "INT setup --no-install-recommends|wsdd install" \
        "HUP unwoken --no-install-recommends|wsdd install"; do
        read -r signal who hold step <<< "$row"
        fresh with
        mkdir -p "$work/inject"
        mkfifo "$work/inject/release"
        instead=""
        if [ "$who" = test ]; then
            instead=${setup%/*}/test
            for tool in cmake ctest; do
                printf '#!/bin/sh\necho "%s $*" >> "$SETUP_STANDIN_DB/calls"\n' "$tool" > "$standins/$tool"
                chmod 755 "$standins/$tool"
            done
        fi
        waited=1 start_setup out BASH_ENV="$inject" VYX_INJECT_DIR="$work/inject" VYX_INJECT_HOLD="${hold//|/ }" \
            BUILD_DIR="$work/build"
        await "$work/inject/held"
        if [ "$who" = unwoken ]; then
            kill -STOP "$session"
            # (stopped before the signal comes: else it may take the signal first)
            for ((tries = 0; tries < 1200; tries++)); do
                read -r line 2> /dev/null < "/proc/$session/stat" || break
                line=${line##*) }
                [ "${line%% *}" != T ] || break
                nap 0.05
            done
            kill -s "$signal" -- "-$session" 2> /dev/null || true
            session_of "$(cat "$work/inject/held")"
            : > "$work/inject/release"
            for ((tries = 0; tries < 1200; tries++)); do
                session_alive "$sid" || break
                nap 0.05
            done
            kill -CONT "$session"
        else
            kill -s "$signal" -- "-$session" 2> /dev/null || true
            await_said "setup: ending after the step under way"
            # (the held env ignores the signals: it waits in its open of the FIFO)
            [ ! -e "$work/inject/held" ] || : > "$work/inject/release"
        fi
        finished "$session"
        [ -z "$instead" ] || rm -f "$standins/cmake" "$standins/ctest"
        expected=$((128 + $(kill -l "$signal")))
        [ "$code" = "$expected" ] || [ "$code" = hung ] || wrong "it ended with $code, not $expected"
        case $step in
            job) after="^\(apt-get\|cmake\|ctest\) " ;;
            download) after="--download-only\|^apt-get install -y -qq --no-install-recommends wsdd$" ;;
            install) after="^apt-get install -y -qq --no-install-recommends wsdd$" ;;
        esac
        ! grep -q -- "$after" "$work/db/calls" 2> /dev/null ||
            wrong "ran after the stop: $(grep -- "$after" "$work/db/calls" | tr '\n' ';')"
        whose="set-up's"
        [ -z "$instead" ] || whose="scripts/test's"
        what="set-up starts its job"
        [ "$step" = job ] || what="the job starts the $step"
        [ "$who" != unwoken ] || what+=", set-up not yet run since"
        verdict "start: $signal to $whose session while $what" none
    done
    instead=""
fi

# Ctrl-C twice while wsdd is unpacked: the second ends set-up at once, with 130, the install
# still under way; the job, in its own session, finishes it and puts things back on its own.
if picked again; then
    fresh with
    : > "$work/db/hold-unpack-wsdd"
    waited=1 start_setup out
    await held-unpack-wsdd
    kill -INT -- "-$session" 2> /dev/null || true
    await_said "setup: ending after the step under way"
    kill -INT -- "-$session" 2> /dev/null || true
    finished "$session"
    [ "$code" = 130 ] || [ "$code" = hung ] || wrong "set-up ended with $code, not 130"
    alive "$(cat "$work/db/held-unpack-wsdd")" || wrong "set-up waited for the install"
    : > "$work/db/release"
    verdict "again: Ctrl-C twice while installing" installed
fi

if picked sudo; then
    if ! unshare --user -- true 2> /dev/null; then
        echo "skipped sudo: no user namespace for a user can be made here"
    else
        for answer in none refuses mistyped interrupted hangup closed allows "allows 100"; do
            ! as_user "$answer" || verdict "sudo: a user's set-up, sudo $answer" any
        done
    fi
fi

if picked line; then
    mkdir -p "$work/inject"
    # The lines that both of two plain runs ran: one that runs on some runs only (a wait's second
    # round) is left to the sweep of moments.
    for run in 1 2; do
        fresh with
        BASH_ENV="$inject" VYX_INJECT_DIR="$work/inject" "$setup" > "$work/out" 2>&1 < /dev/null &
        finished "$!"
        quiet=1 verdict "line: a plain set-up noting its lines" installed
        LC_ALL=C sort -u "$work/inject/lines" > "$work/lines$run"
    done
    mapfile -t lines < <(LC_ALL=C comm -12 "$work/lines1" "$work/lines2" | LC_ALL=C sort -n)
    in_workers VYX_SETUP_TEST_LINES "${lines[@]}"
    # A sweep that reaches few of its lines tries nothing: a tenth unreached fails it. (With
    # nullglob, a pattern that matches nothing names no file: a command given none reads its
    # standard input.)
    noted=("$work"/worker*/unreached)
    unreached=0
    [ "${#noted[@]}" -eq 0 ] || unreached=$(LC_ALL=C sort -u "${noted[@]}" | wc -l)
    if [ "$((unreached * 10))" -gt "${#lines[@]}" ]; then
        echo "FAIL line: $unreached of ${#lines[@]} lines were not reached"
        failures=$((failures + 1))
    fi
    echo "done line: TERM and KILL at each of ${#lines[@]} lines ($unreached not reached); any failure is named above"
fi

if picked moment; then
    fresh with
    mkfifo "$work/db/steps"
    exec {steps}<> "$work/db/steps"
    started=$EPOCHREALTIME
    run_setup out
    ended=$EPOCHREALTIME
    count=0
    calls=()
    while read -r -t 0.2 -u "$steps" line; do
        count=$((count + 1))
        calls[count]=$line
    done
    # (the clock's digits: its decimal point is the locale's)
    span=$((10#${ended//[!0-9]/} - 10#${started//[!0-9]/}))
    verdict "moment: a plain set-up, $((span / 1000)) ms, $count starts and ends of steps" installed
    exec {steps}<&-
    signals=(INT TERM HUP)
    items=()
    for ((i = 0; i < 12; i++)); do
        items+=("${signals[i % 3]}@0+$((i * span / 12))")
    done
    for ((n = 1; n <= count; n++)); do
        # (closest after apt's, which the job runs as steps and waits for)
        delays="0 1000"
        [[ "${calls[n]}" != apt-get* ]] || delays="0 100 200 300 500 1000 1500"
        for us in $delays; do
            items+=("${signals[i++ % 3]}@$n+$us")
        done
    done
    in_workers VYX_SETUP_TEST_MOMENTS "${items[@]}"
    echo "done moment: ${#items[@]} moments; any failure is named above"
fi

[ "$failures" -eq 0 ]
