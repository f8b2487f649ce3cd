#!/bin/sh
# Dumps the suite's databases into one SQL file.
# Written by the server management centre from ConfigModel/mysql_backup.bat with the database settings of
# DBConfig.db. Every value stands inside single quotes; the centre writes a quote in a value as '\''.
cd "$(dirname "$0")" || exit 1
MYSQL_PWD='mysql_psw'
export MYSQL_PWD
client=$(command -v mariadb || command -v mysql) || { echo "MariaDB client not found" >&2; exit 1; }
dump=$(command -v mariadb-dump || command -v mysqldump) || { echo "MariaDB dump tool not found" >&2; exit 1; }
"$dump" --no-defaults --protocol=TCP -h 'mysql_ip' -P 'mysql_port' -u 'mysql_user' \
    --default-character-set=utf8mb4 --routines --single-transaction \
    --databases zorb5 nimbradb smsdb >'mypath\backupfile.sql' || exit 1
exit 0
