#!/bin/sh
# Installs the NimbraIMServer service: declares it for the local supervisor. Runs in its own folder.
set -e
root=$(pwd | sed 's/NimbraIMServer/NimbraAppServer/gI')
. "$root/services/declare-service.sh"
program=$(demo_program "$root")
declare_service "$root" NimbraIMServer "$(pwd)" "$root/services/NimbraIMServer/ready" "$program" --root "$root" \
    --ready-file "$root/services/NimbraIMServer/ready" \
    --port-of ClientConfig.db jabber jabber_port1 5223 \
    --port-of ClientConfig.db jabber jabber_port2 5222
