#!/bin/sh
# Creates the directory database zorb5 with its tables and first data.
# Written by the server management centre from ConfigModel/ZORB5_DBInitialize.bat with the database settings of
# DBConfig.db. Every value stands inside single quotes; the centre writes a quote in a value as '\''.
cd "$(dirname "$0")" || exit 1
MYSQL_PWD='mabrel735946'
export MYSQL_PWD
client=$(command -v mariadb || command -v mysql) || { echo "MariaDB client not found" >&2; exit 1; }
# An existing database is left as it is: its data is never replaced.
found=$("$client" --no-defaults --protocol=TCP --connect-timeout=10 -h '127.0.0.1' -P '3310' -u 'root' -N -B \
    -e "SHOW DATABASES LIKE 'zorb5'") || exit 1
if [ -n "$found" ]; then
    echo "database zorb5 exists"
    exit 0
fi
for f in sql/*zorb5*.sql; do
    [ -e "$f" ] || continue
    echo "loading $f"
    "$client" --no-defaults --protocol=TCP --connect-timeout=10 -h '127.0.0.1' -P '3310' -u 'root' \
        --default-character-set=utf8mb4 <"$f" || exit 1
done
exit 0
