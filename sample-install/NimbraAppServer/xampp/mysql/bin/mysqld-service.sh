#!/bin/sh
# The program of the NimbraMysql service: the MariaDB server on the address of DBConfig.db and the port
# of its own settings (bin/my.ini),
# with the data folder xampp/mysql/data/. The server replaces this shell, so the service's process is
# the server itself; it writes data/mysqld.pid once it accepts connections.
here=$(cd "$(dirname "$0")/.." && pwd)
root=$(cd "$here/../.." && pwd)
db_config() {
    sed -n "s/^$1=\\(.*\\)\$/\\1/p" "$root/DBConfig.db" | tr -d '\r' | head -n 1
}
# The server's own settings (bin/my.ini, else bin/my.cnf) name its port; DBConfig.db's is the fallback.
server_port() {
    for f in "$here/bin/my.ini" "$here/bin/my.cnf"; do
        [ -f "$f" ] || continue
        tr -d '\r' <"$f" | awk -F= '
            /^[ \t]*\[/ { section = tolower($0); gsub(/[ \t\[\]]/, "", section); next }
            section == "mysqld" && tolower($1) ~ /^[ \t]*port[ \t]*$/ { gsub(/[ \t]/, "", $2); print $2; exit }'
        return
    done
}
port=$(server_port)
[ -n "$port" ] || port=$(db_config Port)
case "$port" in '' | *[!0-9]*) port=3310 ;; esac
address=$(db_config IP)
case "$address" in '' | localhost) address=127.0.0.1 ;; esac
for server in /usr/sbin/mariadbd /usr/bin/mariadbd /usr/sbin/mysqld /usr/bin/mysqld; do
    [ -x "$server" ] && break
done
rm -f "$here/data/mysqld.pid"
exec "$server" --no-defaults --datadir="$here/data" --user="$(id -un)" --port="$port" \
    --bind-address="$address" --socket="$here/data/mysqld.sock" --pid-file="$here/data/mysqld.pid" \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci --skip-log-bin \
    --innodb-buffer-pool-size=64M --log-bin-trust-function-creators=1 --log-error="$here/data/error.log"
