#!/bin/sh
# Installs the NimbraMysql service: a MariaDB server with its data folder in xampp/mysql/data/,
# initialised here on first installation with the user and password of DBConfig.db, and declared for
# the local supervisor. Runs in xampp/mysql/.
set -e
here=$(pwd)
root=$(cd ../.. && pwd)
. "$root/services/declare-service.sh"

find_program() {
    for p in "$@"; do
        for d in /usr/sbin /usr/bin /usr/local/sbin /usr/local/bin; do
            if [ -x "$d/$p" ]; then
                echo "$d/$p"
                return 0
            fi
        done
    done
    echo "none of $* is installed" >&2
    return 1
}

# The value of a key of DBConfig.db (first match, CR removed).
db_config() {
    sed -n "s/^$1=\\(.*\\)\$/\\1/p" "$root/DBConfig.db" | tr -d '\r' | head -n 1
}

# Text as an SQL string literal.
sql_text() {
    printf "'%s'" "$(printf '%s' "$1" | sed -e "s/\\\\/\\\\\\\\/g" -e "s/'/''/g")"
}

server=$(find_program mariadbd mysqld)
if [ ! -d "$here/data/mysql" ]; then
    installdb=$(find_program mariadb-install-db mysql_install_db)
    mkdir -p "$here/data"
    "$installdb" --no-defaults --datadir="$here/data" --user="$(id -un)" \
        --auth-root-authentication-method=normal --skip-test-db >"$here/data/install.log" 2>&1
    user=$(db_config DBUserName)
    password=$(db_config DBPsw)
    [ -n "$user" ] || user=root
    # The password goes to the server on its standard input, never on a command line. The grant tables
    # are loaded first: bootstrap mode starts without them.
    {
        echo "FLUSH PRIVILEGES;"
        # This machine's own addresses too: the configuration wizard connects through them.
        for h in localhost 127.0.0.1 ::1 $(hostname -I 2>/dev/null); do
            u="$(sql_text "$user")@$(sql_text "$h")"
            echo "CREATE USER IF NOT EXISTS $u;"
            echo "ALTER USER $u IDENTIFIED BY $(sql_text "$password");"
            echo "GRANT ALL PRIVILEGES ON *.* TO $u WITH GRANT OPTION;"
        done
    } | "$server" --no-defaults --bootstrap --datadir="$here/data" --user="$(id -un)" \
        --log-error="$here/data/bootstrap.log"
fi

declare_service "$root" NimbraMysql "$here" "$here/data/mysqld.pid" /bin/sh "$here/bin/mysqld-service.sh"
