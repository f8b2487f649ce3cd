#!/bin/sh
# Installs the NimbraP2PServer service: declares it for the local supervisor. Runs in its own folder.
set -e
root=$(cd .. && pwd)
. "$root/services/declare-service.sh"
program=$(demo_program "$root")
declare_service "$root" NimbraP2PServer "$(pwd)" "$root/services/NimbraP2PServer/ready" "$program" --root "$root" \
    --ready-file "$root/services/NimbraP2PServer/ready" \
    --port-of ClientConfig.db appservice p2p_port 7800 \
    --port-of ClientConfig.db appservice transfer_port 7801
