#!/bin/sh
# Brings the databases up to the schema of the installed version.
# Written by the server management centre from ConfigModel/UpdateSQLScript.bat with the database settings of
# DBConfig.db. Every value stands inside single quotes; the centre writes a quote in a value as '\''.
cd "$(dirname "$0")" || exit 1
MYSQL_PWD='mabrel735946'
export MYSQL_PWD
client=$(command -v mariadb || command -v mysql) || { echo "MariaDB client not found" >&2; exit 1; }
[ -e 'update/UpdateSQL.sql' ] || exit 0
"$client" --no-defaults --protocol=TCP --connect-timeout=10 -h '127.0.0.1' -P '3310' -u 'root' \
    --default-character-set=utf8mb4 <'update/UpdateSQL.sql' || exit 1
exit 0
