#!/bin/sh
# Creates the IM server database nimbradb with its tables.
# Written by the server management centre from ConfigModel/Nimbradb_DBInitialize.bat with the database settings of
# DBConfig.db. Every value stands inside single quotes; the centre writes a quote in a value as '\''.
cd "$(dirname "$0")" || exit 1
MYSQL_PWD='mysql_psw'
export MYSQL_PWD
client=$(command -v mariadb || command -v mysql) || { echo "MariaDB client not found" >&2; exit 1; }
# An existing database is left as it is: its data is never replaced.
found=$("$client" --no-defaults --protocol=TCP --connect-timeout=10 -h 'mysql_ip' -P 'mysql_port' -u 'mysql_user' -N -B \
    -e "SHOW DATABASES LIKE 'nimbradb'") || exit 1
if [ -n "$found" ]; then
    echo "database nimbradb exists"
    exit 0
fi
for f in sql/*nimbradb*.sql; do
    [ -e "$f" ] || continue
    echo "loading $f"
    "$client" --no-defaults --protocol=TCP --connect-timeout=10 -h 'MYSQL_IP' -P 'mysql_port' -u 'mysql_user' \
        --default-character-set=utf8mb4 <"$f" || exit 1
done
exit 0
