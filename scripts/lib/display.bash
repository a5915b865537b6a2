# Sourced by scripts/start and scripts/demo: the display is checked before anything is installed
# or built, so that a display that cannot be reached is named at once rather than after the
# build. The display's name is only ever data. Perl's core modules are on every Debian system,
# before set-up has installed anything.

# display_unix_answers NAME: a program listens on the unix socket NAME (a leading "@" names an
# abstract socket).
display_unix_answers()
{
    timeout 10 perl -MSocket -e 'my $name = $ARGV[0]; $name =~ s/^@/\0/;
        socket(my $s, AF_UNIX, SOCK_STREAM, 0) or exit 1;
        connect($s, pack_sockaddr_un($name)) or exit 1' -- "$1" 2> /dev/null
}

# display_addresses HOST [local]: the addresses of HOST, one a line; with "local" only those of
# this machine (a socket can be bound to them); exit 2 when HOST does not resolve.
display_addresses()
{
    timeout 10 perl -MSocket=:addrinfo,SOCK_STREAM -e '
        my ($err, @found) = getaddrinfo($ARGV[0], "", {socktype => SOCK_STREAM});
        exit 2 if $err or !@found;
        my %seen;
        for my $ai (@found) {
            if ($ARGV[1] eq "local") {
                my $s;
                socket($s, $ai->{family}, SOCK_STREAM, 0) and bind($s, $ai->{addr}) or next;
            }
            my ($e, $ip) = getnameinfo($ai->{addr}, NI_NUMERICHOST, NIx_NOSERV);
            print "$ip\n" unless $e or $seen{$ip}++;
        }' -- "$1" "${2:-}"
}

# display_check PROGRAM here|namespace: checks the display that PROGRAM's window will open on,
# from this machine ("here") or from a private network namespace on it ("namespace", which
# reaches a display over TCP only at an address of this machine, through a relay). When it
# cannot be reached it says why on standard error and returns 1. Sets display_number and
# display_screen of $DISPLAY, and display_target to the address that answered for a display over
# TCP (socat's TCP4:ADDRESS:PORT or TCP6:[ADDRESS]:PORT), else to nothing.
display_check()
{
    local program=$1 where=$2 host port address addresses code
    display_number=""
    display_screen=""
    display_target=""
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        if [ -n "${SSH_CONNECTION:-}" ]; then
            echo "$program: no display: this ssh session forwards none. Log in with ssh -X to show" \
                "the window on the desktop you log in from, or run it in a desktop session." >&2
        else
            echo "$program: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); run it in a" \
                "desktop session." >&2
        fi
        return 1
    fi
    [ -n "${DISPLAY:-}" ] || return 0
    if [[ ! "$DISPLAY" =~ ^(tcp/)?([^/]*):([0-9]+)(\.[0-9]+)?$ ]]; then
        echo "$program: cannot tell where the display \"$DISPLAY\" is (expected :N, unix:N or HOST:N)" >&2
        return 1
    fi
    host=${BASH_REMATCH[2]}
    # In decimal, as X reads it (bash would take a leading zero for octal).
    display_number=$((10#${BASH_REMATCH[3]}))
    display_screen=${BASH_REMATCH[4]}
    if [ -z "$host" ] || [ "$host" = unix ]; then
        # A namespace of its own has its own abstract sockets: only the path reaches this
        # machine's display from there. Here X clients try the abstract socket first.
        if { [ "$where" = here ] && display_unix_answers "@/tmp/.X11-unix/X$display_number"; } ||
            display_unix_answers "/tmp/.X11-unix/X$display_number"; then
            return 0
        fi
        echo "$program: nothing answers on the display \"$DISPLAY\" (/tmp/.X11-unix/X$display_number)" >&2
        return 1
    fi
    port=$((6000 + display_number))
    host=${host#[}
    host=${host%]}
    code=0
    if [ "$where" = namespace ]; then
        addresses=$(display_addresses "$host" local) || code=$?
    else
        addresses=$(display_addresses "$host") || code=$?
    fi
    if [ "$code" -ne 0 ] && [ -z "$addresses" ]; then
        echo "$program: the host of the display \"$DISPLAY\" is not known here" >&2
        return 1
    fi
    if [ -z "$addresses" ]; then
        echo "$program: the display \"$DISPLAY\" is on another host; the $program's private network" \
            "namespace reaches nothing beyond this machine. Run the $program on the machine that" \
            "shows it, or log in to this one with ssh -X (DISPLAY=localhost:N)." >&2
        return 1
    fi
    while read -r address; do
        if timeout 10 bash -c ': > "/dev/tcp/$1/$2"' _ "$address" "$port" 2> /dev/null; then
            if [[ "$address" == *:* ]]; then
                display_target="TCP6:[$address]:$port"
            else
                display_target="TCP4:$address:$port"
            fi
            return 0
        fi
    done <<< "$addresses"
    echo "$program: nothing answers on the display \"$DISPLAY\" (TCP port $port)" >&2
    return 1
}
