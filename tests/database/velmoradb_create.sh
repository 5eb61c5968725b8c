#!/usr/bin/env bash
# velmora-db create office.mdb, then the sqlite3 shell shows the office
# tables with their primary keys and the article sort index.
set -euo pipefail
tool=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
cd "$dir"
"$tool" create office.mdb
schema=$(sqlite3 office.mdb .schema)
fail() { echo "$1"; echo "$schema"; exit 1; }
for table in Company Ini Article; do
    grep -q "^CREATE TABLE $table (" <<<"$schema" || fail "table $table missing"
done
grep -q 'constraint "idx_Company" primary key ("Id")' <<<"$schema" || fail "Company key missing"
grep -q 'constraint "idx_Ini" primary key ("Name")' <<<"$schema" || fail "Ini key missing"
grep -q 'constraint "idx_Article" primary key ("ArticleNo")' <<<"$schema" || fail "Article key missing"
grep -q '^CREATE INDEX idx_ArticleSort on \[Article\] (\[Sort\],\[ArticleNo\]);' <<<"$schema" || fail "idx_ArticleSort missing"
# A second run creates nothing and changes nothing.
[[ -z "$("$tool" create office.mdb)" ]] || fail "second run created tables"
[[ "$(sqlite3 office.mdb .schema)" == "$schema" ]] || fail "second run changed the schema"
