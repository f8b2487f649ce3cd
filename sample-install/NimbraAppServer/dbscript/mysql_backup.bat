#!/bin/sh
# Dumps the suite's databases into one SQL file.
# Written by the server management centre from ConfigModel/mysql_backup.bat with the database settings of
# DBConfig.db. Every value stands inside single quotes; the centre writes a quote in a value as '\''.
cd "$(dirname "$0")" || exit 1
MYSQL_PWD='mabrel735946'
export MYSQL_PWD
client=$(command -v mariadb || command -v mysql) || { echo "MariaDB client not found" >&2; exit 1; }
dump=$(command -v mariadb-dump || command -v mysqldump) || { echo "MariaDB dump tool not found" >&2; exit 1; }
"$dump" --no-defaults --protocol=TCP -h '127.0.0.1' -P '3310' -u 'root' \
    --default-character-set=utf8mb4 --routines --single-transaction \
    --databases zorb5 nimbradb smsdb >'202612121410_bak.sql' || exit 1
exit 0
