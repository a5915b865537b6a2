# BASH_ENV of setup_as_found.sh's runs of set-up: with VYX_INJECT_LINE, sends VYX_INJECT_SIGNAL
# to the process before its first command on that line (once per process, noted in
# VYX_INJECT_DIR); without, notes the line of every command run in VYX_INJECT_DIR/lines.
set -o functrace
if [ -n "${VYX_INJECT_LINE:-}" ]; then
    trap '[ "$LINENO" = "$VYX_INJECT_LINE" ] && [ ! -e "$VYX_INJECT_DIR/sent.$$" ] &&
        { : > "$VYX_INJECT_DIR/sent.$$"; kill -s "$VYX_INJECT_SIGNAL" $$; }' DEBUG
else
    trap 'echo "$LINENO" >> "$VYX_INJECT_DIR/lines"' DEBUG
fi
