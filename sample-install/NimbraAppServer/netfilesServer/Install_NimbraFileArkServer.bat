#!/bin/sh
# Installs the NimbraFileArkServer service: declares it for the local supervisor. Runs in its own folder.
set -e
root=$(cd .. && pwd)
. "$root/services/declare-service.sh"
program=$(demo_program "$root")
declare_service "$root" NimbraFileArkServer "$(pwd)" "$root/services/NimbraFileArkServer/ready" "$program" --root "$root" \
    --ready-file "$root/services/NimbraFileArkServer/ready" \
    --port-of ClientConfig.db appservice FileArk_port 6026
