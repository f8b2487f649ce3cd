#!/bin/sh
# Loads a dump made by mysql_backup.bat back into the server.
# Written by the server management centre from ConfigModel/mysql_restore.bat with the database settings of
# DBConfig.db. Every value stands inside single quotes; the centre writes a quote in a value as '\''.
cd "$(dirname "$0")" || exit 1
MYSQL_PWD='mysql_psw'
export MYSQL_PWD
client=$(command -v mariadb || command -v mysql) || { echo "MariaDB client not found" >&2; exit 1; }
"$client" --no-defaults --protocol=TCP --connect-timeout=10 -h 'mysql_ip' -P 'mysql_port' -u 'mysql_user' \
    --default-character-set=utf8mb4 <'mypath\backupfile.sql' || exit 1
exit 0
