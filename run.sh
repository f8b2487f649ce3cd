#!/bin/sh
# Installs what is missing, builds, lays out a demo installation from sample-install/ in demo/ and
# starts the console on it.
#
# As root, the demo lives in a network namespace of its own ("imcfg-demo") whose one interface has the
# address 192.0.2.10: the first start runs the configuration wizard headless on it (the default
# MariaDB server is installed and the sample databases loaded), every service runs inside, and the
# console shows every row healthy. Nothing leaves the namespace. Without root the demo runs on
# loopback addresses, where the status page reports the rows as not reachable from this machine.
set -eu
top=$(cd "$(dirname "$0")" && pwd)
cd "$top"
build=build-run
netns=imcfg-demo
address=192.0.2.10

"$top/tools/install-deps.sh"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DIMCFG_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"
imcfg="$top/$build/src/imcfg"
root="$top/demo/NimbraAppServer/"
export IMCFG_ROOT="$root"

# The namespace with its one address; the veth pair stays inside it.
in_netns=""
if [ "$(id -u)" -eq 0 ] && command -v ip >/dev/null 2>&1; then
    if ! ip netns list 2>/dev/null | grep -qw "$netns"; then
        ip netns add "$netns" &&
            ip -n "$netns" link set lo up &&
            ip -n "$netns" link add demo0 type veth peer name demo1 &&
            ip -n "$netns" addr add "$address/24" dev demo0 &&
            ip -n "$netns" link set demo0 up &&
            ip -n "$netns" link set demo1 up || ip netns del "$netns" 2>/dev/null || true
    fi
    ip netns list 2>/dev/null | grep -qw "$netns" && in_netns="ip netns exec $netns"
fi

fresh=0
if [ ! -d demo ]; then
    cp -r sample-install demo
    mkdir -p "${root}bin" "$top/demo/files"
    fresh=1
    echo "Demo installation laid out in demo/ (remove the folder to start afresh)."
fi
# The suite's servers are played by the demo service program, which listens on their ports.
mkdir -p "${root}bin"
cp "$top/$build/tools/demo-service/imcfg-demo-service" "${root}bin/"
# The LDAP provider plug-in, which the console loads from the installation's LDAP folder.
mkdir -p "${root}LDAP"
cp "$top/$build/LDAP/libLDAPCfgProvider.so" "${root}LDAP/"

if [ -n "$in_netns" ]; then
    if [ "$fresh" = 1 ]; then
        echo "Configuring the demo with the wizard on $address (namespace $netns) ..."
        "$imcfg" config set ClientConfig.db onetime firsttime true >/dev/null
        "$imcfg" config set DBConfig.db DBConfig IP "$address" >/dev/null
        $in_netns "$imcfg" wizard --db default --address "$address" --folder "$top/demo/files" >/dev/null
    fi
    $in_netns "$imcfg" service start NimbraMysql >/dev/null
    $in_netns "$imcfg" services start-all >/dev/null || true
else
    port=3320
    if [ "$fresh" = 1 ]; then
        "$imcfg" config set DBConfig.db DBConfig Port "$port" >/dev/null
        "$imcfg" config set xampp/mysql/bin/my.ini mysqld port "$port" >/dev/null
        "$imcfg" config set ClientConfig.db appservice mysql_port "$port" >/dev/null
    fi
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
fi
$in_netns "$imcfg" status || true

echo "Installation folder: $IMCFG_ROOT"
echo "Sign in as admin with the initial password of IMConfigMgr.ini ([Admin] InitialPassword)."
echo "Stop the demo's services with: IMCFG_ROOT=$IMCFG_ROOT $in_netns $imcfg services stop-all"
echo "  and IMCFG_ROOT=$IMCFG_ROOT $in_netns $imcfg service stop NimbraMysql"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display: the console needs a desktop (DISPLAY or WAYLAND_DISPLAY)." >&2
    echo "Run it under a virtual one with: xvfb-run -a ./run.sh, or use $imcfg on a headless server." >&2
    exit 1
fi
exec $in_netns "$build/src/IMConfigMgr"
