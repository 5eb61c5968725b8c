#!/usr/bin/env bash
# Runs a command beside a private MariaDB and a private PostgreSQL server:
#   tools/servers-test.sh DIR -- COMMAND...
# Each keeps its data below DIR (mariadb/, postgresql/) and lives as long as
# the command; it finds them in VELMORA_TEST_MYSQL and VELMORA_TEST_PGSQL.
set -euo pipefail

dir=${1:?usage: servers-test.sh DIR -- COMMAND...}
shift
[[ "${1:-}" == "--" ]] && shift
[[ $# -gt 0 ]] || { echo "servers-test.sh: no command given" >&2; exit 2; }
tools=$(cd "$(dirname "$0")" && pwd)
exec "$tools/mariadb-test.sh" "$dir/mariadb" -- "$tools/postgresql-test.sh" "$dir/postgresql" -- "$@"
