#!/usr/bin/env bash
# Runs a command beside a private PostgreSQL server:
#   tools/postgresql-test.sh DIR -- COMMAND...
# The server keeps its data in DIR, listens on a socket folder of its own and
# a free loopback port, and is stopped and its data removed when the command
# ends, also on failure or interruption. The command finds the connection
# string in VELMORA_TEST_PGSQL. When the server cannot start, the command
# runs without it, except in CI (CI=true), where that is a failure.
# PostgreSQL refuses to run as root; root runs it as the user postgres. Its
# time zone is one of odd offset, so that a program's date and time that
# passes through a zone conversion shows in the tests.
set -euo pipefail

dir=${1:?usage: postgresql-test.sh DIR -- COMMAND...}
shift
[[ "${1:-}" == "--" ]] && shift
[[ $# -gt 0 ]] || { echo "postgresql-test.sh: no command given" >&2; exit 2; }

unavailable() {
    echo "postgresql-test.sh: $1" >&2
    shift
    if [[ "${CI:-}" == "true" ]]; then
        echo "postgresql-test.sh: the server tests cannot run in CI without a server" >&2
        exit 1
    fi
    echo "postgresql-test.sh: running without the PostgreSQL tests" >&2
    unset VELMORA_TEST_PGSQL
    exec "$@"
}

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n1 || true)
[[ -n "$bindir" && -x "$bindir/initdb" && -x "$bindir/pg_ctl" ]] || unavailable "PostgreSQL is not installed" "$@"
client=$(command -v psql || true)
[[ -n "$client" ]] || unavailable "psql is not installed" "$@"

as_server=()
if [[ $(id -u) -eq 0 ]]; then
    id postgres >/dev/null 2>&1 || unavailable "there is no user postgres to run the server as" "$@"
    as_server=(runuser -u postgres --)
fi

mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
data="$dir/data"
sockets="$dir/socket"
# A socket path must fit sun_path.
if [[ ${#sockets} -gt 90 ]]; then
    sockets=$(mktemp -d /tmp/velmora-postgresql.XXXXXX)
fi


password=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20)

rm -rf "$data"
mkdir -p "$data" "$sockets"
chmod 700 "$data"
pwfile="$dir/pwfile"
(umask 077 && printf '%s\n' "$password" >"$pwfile")
if [[ ${#as_server[@]} -gt 0 ]]; then
    chown postgres: "$dir" "$data" "$sockets" "$pwfile"
fi
if ! "${as_server[@]}" "$bindir/initdb" -D "$data" -U velmora --pwfile="$pwfile" -A scram-sha-256 \
        -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1; then
    rm -f "$pwfile"
    cat "$dir/initdb.log" >&2
    unavailable "the data directory cannot be set up" "$@"
fi
rm -f "$pwfile"

stop_server() {
    "${as_server[@]}" "$bindir/pg_ctl" -D "$data" -m fast -w stop >/dev/null 2>&1 || true
    rm -rf "$data"
}
trap stop_server EXIT
trap 'exit 130' INT TERM

# A port found free may be taken by another program before the server binds
# it; then the server tries another.
started=false
for _ in 1 2 3; do
    port=$("$(dirname "$0")/free-port.sh") || unavailable "no free loopback port found" "$@"
    : >"$dir/postgresql.log"
    [[ ${#as_server[@]} -gt 0 ]] && chown postgres: "$dir/postgresql.log"
    if "${as_server[@]}" "$bindir/pg_ctl" -D "$data" -l "$dir/postgresql.log" -w -t 30 \
            -o "-c listen_addresses=127.0.0.1 -p $port -k $sockets -c max_connections=200 -c fsync=off -c timezone=Pacific/Chatham" \
            start >/dev/null 2>&1; then
        started=true
        break
    fi
    grep -q "could not bind" "$dir/postgresql.log" || break
done
if ! $started; then
    cat "$dir/postgresql.log" >&2 || true
    stop_server
    trap - EXIT
    unavailable "the server did not start" "$@"
fi

PGPASSWORD="$password" "$client" -X -q -h 127.0.0.1 -p "$port" -U velmora -d postgres \
    -c "create database velmora_test" >/dev/null

export VELMORA_TEST_PGSQL="Driver=PostgreSQL;Server=127.0.0.1;Port=$port;Database=velmora_test;Uid=velmora;Pwd=$password;"
set +e
"$@"
status=$?
set -e
exit $status
