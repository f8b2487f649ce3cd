#!/bin/sh
# Installs what is missing, builds, lays out a demo installation from sample-install/ in demo/ with
# its own MariaDB server loaded with the sample databases, and starts the console on it.
set -eu
top=$(cd "$(dirname "$0")" && pwd)
cd "$top"
build=build-run
port=${IMCFG_DEMO_DB_PORT:-3320}

"$top/tools/install-deps.sh"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DIMCFG_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
imcfg="$top/$build/src/imcfg"

root="$top/demo/NimbraAppServer/"
export IMCFG_ROOT="$root"
if [ ! -d demo ]; then
    cp -r sample-install demo
    "$imcfg" config set DBConfig.db DBConfig Port "$port" >/dev/null
    "$imcfg" config set ClientConfig.db appservice mysql_port "$port" >/dev/null
    echo "Demo installation laid out in demo/ (remove the folder to start afresh)."
fi

# The demo's database server, started once and left running for later starts of the console.
password=$("$imcfg" config get IMConfigMgr.ini MySQL DefaultRootPassword)
dbdir="$top/demo/.mariadb"
if ! { [ -f "$dbdir/mysqld.pid" ] && kill -0 "$(cat "$dbdir/mysqld.pid")" 2>/dev/null; }; then
    rm -rf "$dbdir"
    echo "Starting the demo's MariaDB server on 127.0.0.1:$port ..."
    "$top/tools/test-db.sh" start "$dbdir" "$port" "$password" "$root/dbscript/sql"
fi

echo "Installation folder: $IMCFG_ROOT"
echo "Sign in as admin / $("$imcfg" config get IMConfigMgr.ini Admin InitialPassword)."
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display: the console needs a desktop (DISPLAY or WAYLAND_DISPLAY)." >&2
    echo "Run it under a virtual one with: xvfb-run -a ./run.sh, or use $build/src/imcfg on a headless server." >&2
    echo "Stop the demo database with: tools/test-db.sh stop demo/.mariadb" >&2
    exit 1
fi
exec "$build/src/IMConfigMgr"
