# Sourced by the stand-ins for apt, dpkg and sudo that setup_as_found.sh puts in place of the real
# ones. The package database is the folder $SETUP_STANDIN_DB: status/PACKAGE holds a package's
# status (a package without a file is installed), calls lists the calls, started the services
# started. A file hold-STEP there holds the step until a file release appears; held-STEP then
# holds the stand-in's process id. Where steps there is a FIFO, each call writes to it as it starts
# and as it ends, for a signal at those moments.
db=$SETUP_STANDIN_DB
echo "${0##*/} $*" >> "$db/calls"
if [ -p "$db/steps" ]; then
    echo "${0##*/} $1" > "$db/steps"
    trap 'echo "${0##*/} $1 ended" > "$db/steps"' EXIT
fi

# fail STEP STATUS: with a file fail-STEP there, the call fails outright with STATUS, as apt or
# dpkg does when a download, the disk or a package's script fails.
fail()
{
    [ -e "$db/fail-$1" ] || return 0
    echo "E: ${0##*/} failed at its $1 step (a stand-in told to fail)" >&2
    exit "$2"
}

# status_of PACKAGE: sets status.
status_of()
{
    status=installed
    [ ! -f "$db/status/$1" ] || read -r status < "$db/status/$1"
}

hold()
{
    [ -e "$db/hold-$1" ] || return 0
    echo "$$" > "$db/held-$1.new"
    mv "$db/held-$1.new" "$db/held-$1"
    while [ ! -e "$db/release" ]; do
        sleep 0.05
    done
}

# What wsdd's postinst does: enable the unit, and start it unless policy-rc.d forbids it (as
# deb-systemd-invoke asks it).
configure()
{
    echo half-configured > "$db/status/$1"
    if [ "$1" = wsdd ]; then
        ln -sfn /lib/systemd/system/wsdd.service /etc/systemd/system/multi-user.target.wants/wsdd.service
        answer=0
        if [ -x /usr/sbin/policy-rc.d ]; then
            /usr/sbin/policy-rc.d wsdd.service start || answer=$?
        fi
        [ "$answer" -eq 101 ] || echo "wsdd.service (policy-rc.d answered $answer)" >> "$db/started"
        # With a file linger there: a process of a session of its own that keeps the output open,
        # as one that a package's scripts start (its id in lingering).
        if [ -e "$db/linger" ]; then
            setsid sleep 600 &
            echo "$!" > "$db/lingering"
        fi
    fi
    echo installed > "$db/status/$1"
}
