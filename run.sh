#!/bin/sh
# Installs what is missing, builds, lays out a demo installation from sample-install/ in demo/, starts
# its services (its own MariaDB server among them) through the local supervisor, loads the sample
# databases on the first start, and starts the console on it.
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
fresh=0
if [ ! -d demo ]; then
    cp -r sample-install demo
    "$imcfg" config set DBConfig.db DBConfig Port "$port" >/dev/null
    "$imcfg" config set ClientConfig.db appservice mysql_port "$port" >/dev/null
    fresh=1
    echo "Demo installation laid out in demo/ (remove the folder to start afresh)."
fi

# The suite's servers are played by the demo service program, which listens on their ports.
mkdir -p "${root}bin"
cp "$top/$build/tools/demo-service/imcfg-demo-service" "${root}bin/"

echo "Starting the demo's services ..."
"$imcfg" services install-missing >/dev/null || true
"$imcfg" service start NimbraMysql >/dev/null
if [ "$fresh" = 1 ]; then
    echo "Loading the sample databases into the demo's MariaDB on 127.0.0.1:$port ..."
    MYSQL_PWD=$("$imcfg" config get DBConfig.db DBConfig DBPsw)
    export MYSQL_PWD
    user=$("$imcfg" config get DBConfig.db DBConfig DBUserName)
    for f in "$root"dbscript/sql/*.sql; do
        mariadb --no-defaults -h 127.0.0.1 -P "$port" -u "$user" --default-character-set=utf8mb4 <"$f"
    done
    unset MYSQL_PWD
fi
"$imcfg" services start-all-but-sms >/dev/null || true
"$imcfg" service list

echo "Installation folder: $IMCFG_ROOT"
echo "Sign in as admin with the initial password of IMConfigMgr.ini ([Admin] InitialPassword)."
echo "Stop the demo's services with: IMCFG_ROOT=$IMCFG_ROOT $imcfg services stop-all; then"
echo "  IMCFG_ROOT=$IMCFG_ROOT $imcfg service stop NimbraMysql"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display: the console needs a desktop (DISPLAY or WAYLAND_DISPLAY)." >&2
    echo "Run it under a virtual one with: xvfb-run -a ./run.sh, or use $imcfg on a headless server." >&2
    exit 1
fi
exec "$build/src/IMConfigMgr"
