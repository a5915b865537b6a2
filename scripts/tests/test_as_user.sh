#!/usr/bin/env bash
# test_as_user.sh
# .ci/test-as-user with scripts/skipped-cases, on a build tree of a few stand-in tests run as the
# user nobody (as root; elsewhere it cannot run), whatever root's umask:
# - a failing test fails the run, and a case that could not run is named with its reason;
# - a link or a FIFO that a test puts in place of CTest's log neither shows what the link points
#   to nor holds the run up;
# - its scratch folder is made in $TMPDIR;
# - a tree in a home that only its owner may enter (root's on Debian) is reached all the same,
#   also through a link to it from outside that home;
# - a tree or a build that the user cannot read is named, the folder that keeps the user out.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
if [ "$(id -u)" -ne 0 ]; then
    echo "Could not run here: it runs .ci/test-as-user, which needs root to run as another user"
    exit 77
fi
# Nothing here may rest on root's umask: the strictest.
umask 077
. "$top/vyxmaintenance/client/app/tests/e2e_common.sh"
work=$(e2e_folder test-as-user)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
# Its scratch folder too.
export TMPDIR="$work"
# What only root may read, under the log's name.
mkdir -m 700 "$work/root-only"
echo "secret-of-root" > "$work/root-only/LastTest.log"

failures=0
# run NAME EXPECTED_CODE TEST...: the suite of those stand-ins (CTest lines) in $under/NAME as the
# user, through $runner; sets $out to its output and $kept to the log kept of it.
runner="$top/.ci/test-as-user"
under=$work
mode=a+rX
run()
{
    local name=$1 expected=$2 code=0
    shift 2
    local tree="$under/$name"
    mkdir -p "$tree"
    printf '%s\n' "$@" > "$tree/CTestTestfile.cmake"
    # As a build tree is made for its users to read (or not, by $mode).
    chmod -R "$mode" "$tree"
    out=$(BUILD_DIR="$tree" VYX_TEST_USER=nobody timeout 120 "$runner" 2>&1) || code=$?
    kept=$(cat "$tree/Testing/Temporary/LastTestAsUser.log" 2> /dev/null || true)
    if [ "$code" -ne "$expected" ]; then
        fail "$name: ended with $code, expected $expected"
    fi
}
fail()
{
    echo "FAIL $1" >&2
    sed 's/^/    /' <<< "$out" >&2
    failures=$((failures + 1))
}
run mixed 8 \
    'add_test(passes /bin/true)' \
    'add_test(fails /bin/false)' \
    'add_test(lacks /bin/sh -c "echo \"Could not run here: Lacks.Device: no /dev/example here\"; exit 77")' \
    'set_tests_properties(lacks PROPERTIES SKIP_RETURN_CODE 77)'
grep -qF "Cases that could not run on this machine:" <<< "$out" &&
    grep -qF "  lacks: Lacks.Device: no /dev/example here" <<< "$out" ||
    fail "mixed: the case that could not run is not named with its reason"
grep -q "Test: fails" <<< "$kept" || fail "mixed: the log of the run was not kept"

# CTest writes its log beside and renames it at the end: what stands in the log's place is put
# there by a link in place of its folder.
moved="mv Testing/Temporary Testing/Moved"
# (Names relative to the stand-in tree, which lies in $work: no path is pasted into shell text.)
run link 0 "add_test(links /bin/sh -c \"$moved && ln -s ../../root-only Testing/Temporary\")"
! grep -q "secret-of-root" <<< "$out$kept" || fail "link: what only root may read was shown"

run fifo 0 "add_test(fifo /bin/sh -c \"$moved && mkdir Testing/F && mkfifo Testing/F/LastTest.log && ln -s F Testing/Temporary\")"

# Its scratch folder lies in the temporary folder it is given, not the system's.
run scratch 0 "add_test(scratch /bin/sh -c \"ls -d ../travenor-test-as-user-*\")"

# A copy of the tree's scripts in a home of mode 700, below a folder made under the umask.
home="$work/home"
mkdir -m 700 "$home"
copy="$home/R&D, 2026 - Studio Köln's servers/travenor"
mkdir -p "$copy/.ci" "$copy/scripts" "$copy/build"
cp "$top/.ci/test-as-user" "$copy/.ci/"
cp -r "$top/scripts/skipped-cases" "$top/scripts/lib" "$copy/scripts/"
chmod -R a+rX "$copy"
runner="$copy/.ci/test-as-user"
under="$copy/build"
run home 0 'add_test(passes /bin/true)'
# The same copy reached through a link outside that home, as by its own path.
ln -s "$copy" "$work/linked"
runner="$work/linked/.ci/test-as-user"
under="$work/linked/build"
run linked 0 'add_test(passes /bin/true)'

# A build closed to others.
runner="$top/.ci/test-as-user"
under=$work
mode=go-rwx
run closed 1 'add_test(passes /bin/true)'
grep -qF "nobody cannot reach $work/closed (drwx------ root:root)" <<< "$out" ||
    fail "closed: the folder that keeps the user out is not named"

# A tree closed to others, its build outside it and open.
tree="$work/closed-tree/travenor"
mkdir -p "$tree/.ci" "$tree/scripts"
cp "$top/.ci/test-as-user" "$tree/.ci/"
cp -r "$top/scripts/skipped-cases" "$top/scripts/lib" "$tree/scripts/"
chmod 700 "$tree"
runner="$tree/.ci/test-as-user"
mode=a+rX
run open-build 1 'add_test(passes /bin/true)'
grep -qF "nobody cannot reach $tree (drwx------ root:root)" <<< "$out" ||
    fail "open-build: the tree that keeps the user out is not named"

[ "$failures" -eq 0 ] && echo "ok"
