#!/usr/bin/env bash
# Runs a command beside a private MariaDB server:
#   tools/mariadb-test.sh DIR -- COMMAND...
# The server keeps its data in DIR, listens on its own socket and a free
# loopback port and is stopped when the command ends, also on failure or
# interruption. The command finds the connection string in
# VELMORA_TEST_MYSQL. When the server cannot start, the command runs without
# it, except in CI (CI=true), where that is a failure.
set -euo pipefail

dir=${1:?usage: mariadb-test.sh DIR -- COMMAND...}
shift
[[ "${1:-}" == "--" ]] && shift
[[ $# -gt 0 ]] || { echo "mariadb-test.sh: no command given" >&2; exit 2; }

mysqld=$(command -v mariadbd || command -v mysqld || ls /usr/sbin/mariadbd /usr/sbin/mysqld 2>/dev/null | head -n1 || true)
install_db=$(command -v mariadb-install-db || command -v mysql_install_db || true)
client=$(command -v mariadb || command -v mysql || true)

unavailable() {
    echo "mariadb-test.sh: $1" >&2
    shift
    if [[ "${CI:-}" == "true" ]]; then
        echo "mariadb-test.sh: the server tests cannot run in CI without a server" >&2
        exit 1
    fi
    echo "mariadb-test.sh: running without the server tests" >&2
    unset VELMORA_TEST_MYSQL
    exec "$@"
}

[[ -n "$mysqld" && -n "$install_db" && -n "$client" ]] || unavailable "MariaDB is not installed" "$@"

mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
data="$dir/data"
socket="$dir/mysqld.sock"
# A socket path must fit sun_path.
if [[ ${#socket} -gt 100 ]]; then
    socket=$(mktemp -d /tmp/velmora-mariadb.XXXXXX)/mysqld.sock
fi

user_args=()
[[ $(id -u) -eq 0 ]] && user_args=(--user=root)

rm -rf "$data"
mkdir -p "$data"
if ! "$install_db" --no-defaults --datadir="$data" --auth-root-authentication-method=normal \
        --skip-test-db --skip-name-resolve "${user_args[@]}" >"$dir/install.log" 2>&1; then
    cat "$dir/install.log" >&2
    unavailable "the data directory cannot be set up" "$@"
fi

server=
stop_server() {
    if [[ -n "$server" ]] && kill -0 "$server" 2>/dev/null; then
        kill "$server" 2>/dev/null || true
        wait "$server" 2>/dev/null || true
    fi
}
trap stop_server EXIT
trap 'exit 130' INT TERM

# A port found free may be taken by another program before the server binds
# it; then the server tries another.
for _ in 1 2 3; do
    port=$("$(dirname "$0")/free-port.sh") || unavailable "no free loopback port found" "$@"
    : >"$dir/mysqld.log"
    "$mysqld" --no-defaults --datadir="$data" --socket="$socket" --port="$port" --bind-address=127.0.0.1 \
        --pid-file="$dir/mysqld.pid" --log-error="$dir/mysqld.log" --skip-name-resolve \
        --innodb-buffer-pool-size=32M --max-connections=200 "${user_args[@]}" &
    server=$!
    for _ in $(seq 1 100); do
        [[ -S "$socket" ]] && "$client" --no-defaults --socket="$socket" -uroot -e "select 1" >/dev/null 2>&1 && break
        kill -0 "$server" 2>/dev/null || break
        sleep 0.2
    done
    grep -q "Address already in use" "$dir/mysqld.log" || break
    stop_server
done
if ! "$client" --no-defaults --socket="$socket" -uroot -e "select 1" >/dev/null 2>&1; then
    cat "$dir/mysqld.log" >&2 || true
    stop_server
    trap - EXIT
    unavailable "the server did not start" "$@"
fi

# A fresh password for each run; the server lives only as long as the command.
password=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20)
"$client" --no-defaults --socket="$socket" -uroot <<SQL
create user 'velmora'@'127.0.0.1' identified by '$password';
grant all privileges on *.* to 'velmora'@'127.0.0.1';
create database velmora_test;
SQL

export VELMORA_TEST_MYSQL="Driver=MySQL;Server=127.0.0.1;Port=$port;Database=velmora_test;Uid=velmora;Pwd=$password;"
set +e
"$@"
status=$?
set -e
exit $status
