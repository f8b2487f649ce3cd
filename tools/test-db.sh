#!/bin/sh
# A throwaway MariaDB server for the tests and the demo.
#   tools/test-db.sh start DIR PORT PASSWORD [SQLDIR]   initialise DIR, start on 127.0.0.1:PORT, set the
#                                                      root password, load SQLDIR/*.sql in name order
#   tools/test-db.sh stop DIR                           stop the server started in DIR
set -eu
cmd=$1
dir=$2
find_bin() {
    for b in "$@"; do
        for d in /usr/sbin /usr/bin /usr/local/bin; do
            [ -x "$d/$b" ] && { echo "$d/$b"; return 0; }
        done
    done
    return 1
}
case "$cmd" in
start)
    port=$3
    password=$4
    sqldir=${5:-}
    server=$(find_bin mariadbd mysqld)
    installdb=$(find_bin mariadb-install-db mysql_install_db)
    client=$(find_bin mariadb mysql)
    mkdir -p "$dir/data"
    "$installdb" --no-defaults --datadir="$dir/data" --user="$(id -un)" \
        --auth-root-authentication-method=normal --skip-test-db >"$dir/install.log" 2>&1
    "$server" --no-defaults --datadir="$dir/data" --user="$(id -un)" --port="$port" \
        --bind-address=127.0.0.1 --socket="$dir/mysqld.sock" --pid-file="$dir/mysqld.pid" \
        --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
        --log-error="$dir/error.log" --skip-log-bin --innodb-buffer-pool-size=64M \
        --log-bin-trust-function-creators=1 >/dev/null 2>&1 &
    i=0
    until "$client" --no-defaults -uroot --socket="$dir/mysqld.sock" -e "select 1" >/dev/null 2>&1; do
        i=$((i + 1))
        if [ $i -gt 300 ]; then
            echo "MariaDB did not start; see $dir/error.log" >&2
            tail -20 "$dir/error.log" >&2 || true
            exit 1
        fi
        sleep 0.1
    done
    "$client" --no-defaults -uroot --socket="$dir/mysqld.sock" <<SQL
CREATE USER IF NOT EXISTS 'root'@'127.0.0.1' IDENTIFIED BY '$password';
CREATE USER IF NOT EXISTS 'root'@'::1' IDENTIFIED BY '$password';
GRANT ALL PRIVILEGES ON *.* TO 'root'@'127.0.0.1' WITH GRANT OPTION;
GRANT ALL PRIVILEGES ON *.* TO 'root'@'::1' WITH GRANT OPTION;
ALTER USER 'root'@'localhost' IDENTIFIED BY '$password';
FLUSH PRIVILEGES;
SQL
    if [ -n "$sqldir" ] && [ -d "$sqldir" ]; then
        for f in "$sqldir"/*.sql; do
            [ -e "$f" ] || continue
            "$client" --no-defaults -uroot -p"$password" --socket="$dir/mysqld.sock" \
                --default-character-set=utf8mb4 <"$f"
        done
    fi
    ;;
stop)
    if [ -f "$dir/mysqld.pid" ]; then
        pid=$(cat "$dir/mysqld.pid")
        kill "$pid" 2>/dev/null || true
        i=0
        while kill -0 "$pid" 2>/dev/null && [ $i -lt 300 ]; do
            sleep 0.1
            i=$((i + 1))
        done
        kill -9 "$pid" 2>/dev/null || true
    fi
    ;;
*)
    echo "usage: $0 start DIR PORT PASSWORD [SQLDIR] | stop DIR" >&2
    exit 2
    ;;
esac
