#!/usr/bin/env bash
# The wire format seen by an independent client: Python's socket and xml.etree send a command to
# the fixture, and xmllint checks that every answer is a well-formed document.
# Usage: wire_format_test.sh FIXTURE   (inside a private network namespace)
set -euo pipefail
fixture=$1
# Named as the tests' temporary folders are: the next test that makes one removes a killed run's.
work=$(mktemp -d "${VYX_TEST_TMPDIR:-/tmp}/vyxtest-$$-wire-XXXXXX")
trap 'kill "$server" 2>/dev/null || true; rm -rf "$work"' EXIT
# The fixture is killed when this script ends, however it ends.
setpriv --pdeathsig KILL -- /bin/sh -c '[ "$PPID" = "$0" ] || exit 126; exec "$@"' "$$" "$fixture" 0 > "$work/port" &
server=$!
for _ in $(seq 100); do
    [ -s "$work/port" ] && break
    sleep 0.1
done
port=$(head -n1 "$work/port")
[ -n "$port" ] || { echo "fixture did not start" >&2; exit 1; }

# Debian's interpreter, not whatever shim comes first on PATH
/usr/bin/python3 - "$port" "$work" <<'PY'
import socket, sys, xml.etree.ElementTree as ET
port, work = int(sys.argv[1]), sys.argv[2]

def ask(payload):
    with socket.create_connection(("127.0.0.1", port), timeout=10) as s:
        s.sendall(payload)
        data = b""
        while True:
            chunk = s.recv(65536)
            if not chunk:
                break
            data += chunk
            try:
                ET.fromstring(data)
                return data
            except ET.ParseError:
                continue
    return data

command = ET.Element("command", {"name": "Echo", "id": "42"})
p = ET.SubElement(command, "parameter", {"name": "greeting"})
p.text = "h\u00e9llo & <world>"
answers = [ask(ET.tostring(command, encoding="utf-8")), ask(b"<command name='Fail'/>"), ask(b"<nope")]
for index, data in enumerate(answers):
    open(f"{work}/answer{index}.xml", "wb").write(data)
    assert not data.startswith(b"<?xml"), "no declaration expected"
    assert data.endswith(b">\n"), "a line feed after the root"

root = ET.fromstring(answers[0])
assert root.tag == "response" and root.get("status") == "ok" and root.get("id") == "42", answers[0]
values = {e.get("name"): (e.text or "") for e in root.findall("parameter")}
assert values == {"greeting": "h\u00e9llo & <world>"}, values
# one blank per level
assert b"\n <parameter" in answers[0], answers[0]
root = ET.fromstring(answers[1])
assert root.get("status") == "failed" and root.get("id") is None, answers[1]
root = ET.fromstring(answers[2])
error = {e.get("name"): e.text for e in root.findall("parameter")}["error"]
assert error.startswith("error: ") and " at " in error, error
print("python client: ok")
PY
for answer in "$work"/answer*.xml; do
    xmllint --noout "$answer"
done
echo "xmllint: ok"
