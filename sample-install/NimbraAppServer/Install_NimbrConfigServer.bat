#!/bin/sh
# Installs the NimbraConfigServer service: declares it for the local supervisor. Runs in its own folder.
set -e
root=$(pwd)
. "$root/services/declare-service.sh"
program=$(demo_program "$root")
declare_service "$root" NimbraConfigServer "$(pwd)" "$root/services/NimbraConfigServer/ready" "$program" --root "$root" \
    --ready-file "$root/services/NimbraConfigServer/ready" \
    --port-of ClientConfig.db appservice configserver_port 5526
