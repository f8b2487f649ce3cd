#!/bin/sh
# Installs what is missing, builds, lays out a demo installation from sample-install/ in demo/ and
# starts the console on it.
set -eu
top=$(cd "$(dirname "$0")" && pwd)
cd "$top"
build=build-run

"$top/tools/install-deps.sh"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DIMCFG_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)"

if [ ! -d demo ]; then
    cp -r sample-install demo
    echo "Demo installation laid out in demo/ (remove the folder to start afresh)."
fi
export IMCFG_ROOT="$top/demo/NimbraAppServer/"

echo "Installation folder: $IMCFG_ROOT"
"$build/src/imcfg" branding

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display: the console needs a desktop (DISPLAY or WAYLAND_DISPLAY)." >&2
    echo "Run it under a virtual one with: xvfb-run -a ./run.sh, or use $build/src/imcfg on a headless server." >&2
    exit 1
fi
exec "$build/src/IMConfigMgr"
