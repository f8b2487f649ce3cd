#!/bin/sh
# Installs the NimbraApache service: declares it for the local supervisor. Runs in its own folder.
set -e
root=$(cd ../.. && pwd)
. "$root/services/declare-service.sh"
program=$(demo_program "$root")
declare_service "$root" NimbraApache "$(pwd)" "$root/services/NimbraApache/ready" "$program" --root "$root" \
    --ready-file "$root/services/NimbraApache/ready" \
    --port-of ClientConfig.db appservice apache22_port0 14130 \
    --port-of ClientConfig.db appservice apache22_port1 14131 \
    --port-of ClientConfig.db appservice apache22_port2 14132
