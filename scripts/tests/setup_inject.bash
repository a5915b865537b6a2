# BASH_ENV of setup_as_found.sh's runs of set-up: with VYX_INJECT_LINE, sends VYX_INJECT_SIGNAL
# to the process before its first command on that line (once per process, noted in
# VYX_INJECT_DIR); with VYX_INJECT_HOLD=WORDS, the first env that set-up or its job runs with
# WORDS among its arguments (--job, --download-only) holds before it starts, where the keeper's child still
# ignores the ending signals: it writes its process id to VYX_INJECT_DIR/held and goes on once the
# FIFO VYX_INJECT_DIR/release is opened for writing; without either, notes the line of every
# command run in VYX_INJECT_DIR/lines.
set -o functrace
if [ -n "${VYX_INJECT_LINE:-}" ]; then
    trap '[ "$LINENO" = "$VYX_INJECT_LINE" ] && [ ! -e "$VYX_INJECT_DIR/sent.$$" ] &&
        { : > "$VYX_INJECT_DIR/sent.$$"; kill -s "$VYX_INJECT_SIGNAL" $$; }' DEBUG
elif [ -n "${VYX_INJECT_HOLD:-}" ]; then
    env()
    {
        if [[ " $* " == *" $VYX_INJECT_HOLD "* ]] && [ ! -e "$VYX_INJECT_DIR/held" ]; then
            echo "$BASHPID" > "$VYX_INJECT_DIR/held"
            read -r < "$VYX_INJECT_DIR/release" || true
        fi
        command env "$@"
    }
else
    trap 'echo "$LINENO" >> "$VYX_INJECT_DIR/lines"' DEBUG
fi
