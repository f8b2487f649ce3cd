#!/bin/sh
# Changes for installations that come from a version before 2.8.
# Written by the server management centre from ConfigModel/UpdateSQLNotRunByReview.bat with the database settings of
# DBConfig.db. Every value stands inside single quotes; the centre writes a quote in a value as '\''.
cd "$(dirname "$0")" || exit 1
MYSQL_PWD='mabrel735946'
export MYSQL_PWD
client=$(command -v mariadb || command -v mysql) || { echo "MariaDB client not found" >&2; exit 1; }
[ -e 'update/UpdateSQLNotRunByReview.sql' ] || exit 0
"$client" --no-defaults --protocol=TCP --connect-timeout=10 -h '127.0.0.1' -P '3310' -u 'root' \
    --default-character-set=utf8mb4 <'update/UpdateSQLNotRunByReview.sql' || exit 1
exit 0
