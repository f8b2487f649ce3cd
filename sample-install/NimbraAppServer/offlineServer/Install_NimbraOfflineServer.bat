#!/bin/sh
# Installs the NimbraOfflineServer service: declares it for the local supervisor. Runs in its own folder.
set -e
root=$(cd .. && pwd)
. "$root/services/declare-service.sh"
program=$(demo_program "$root")
declare_service "$root" NimbraOfflineServer "$(pwd)" "$root/services/NimbraOfflineServer/ready" "$program" --root "$root" \
    --ready-file "$root/services/NimbraOfflineServer/ready" \
    --port-of ClientConfig.db appservice Offline_port 6028
