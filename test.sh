#!/bin/sh
# Installs what is missing, builds with sanitizers, starts a throwaway MariaDB server loaded with the
# sample databases, runs every test and stops the server again. Exits non-zero on any failure.
#   IMCFG_BUILD_DIR    build folder (default: build)
#   IMCFG_TEST_DB_PORT port of the test server (default: 3310)
set -eu
top=$(cd "$(dirname "$0")" && pwd)
cd "$top"
build=${IMCFG_BUILD_DIR:-build}
port=${IMCFG_TEST_DB_PORT:-3310}

"$top/tools/install-deps.sh"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DIMCFG_SANITIZE=ON -DIMCFG_WERROR=ON >/dev/null
cmake --build "$build" -j "$(nproc)"

# The suite's default MySQL root password is a setting of the sample installation, not of the code.
password=$(sed -n 's/^DefaultRootPassword=\(.*\)\r$/\1/p' sample-install/NimbraAppServer/IMConfigMgr.ini)
dbdir=$(mktemp -d "${TMPDIR:-/tmp}/imcfg-db-XXXXXX")
cleanup() {
    "$top/tools/test-db.sh" stop "$dbdir" || true
    rm -rf "$dbdir"
}
trap cleanup EXIT INT TERM
"$top/tools/test-db.sh" start "$dbdir" "$port" "$password" sample-install/NimbraAppServer/dbscript/sql

export IMCFG_TEST_DB_HOST=127.0.0.1
export IMCFG_TEST_DB_PORT="$port"
export IMCFG_TEST_DB_USER=root
export IMCFG_TEST_DB_PASSWORD="$password"
export IMCFG_TEST_DB_SOCKET="$dbdir/mysqld.sock"
cd "$build"
ctest --output-on-failure
