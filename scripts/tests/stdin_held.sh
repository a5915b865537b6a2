#!/usr/bin/env bash
# stdin_held.sh CMD [ARG...]: runs CMD with a standard input that never ends and never brings a
# byte, as a terminal that no one types at: a FIFO held open for reading and writing by CMD itself,
# its name gone before CMD starts. A test that reads its standard input hangs here as it would at
# a terminal, not only when someone runs it there.
set -euo pipefail
fifo=$(mktemp -u "${VYX_TEST_TMPDIR:-${TMPDIR:-/tmp}}/vyxtest-$$-stdin-XXXXXX")
mkfifo -m 600 "$fifo"
exec 0<> "$fifo"
rm -f "$fifo"
exec "$@"
