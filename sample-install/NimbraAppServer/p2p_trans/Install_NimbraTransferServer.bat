#!/bin/sh
# Installs the NimbraTransferServer service: declares it for the local supervisor. Runs in its own folder.
set -e
root=$(cd .. && pwd)
. "$root/services/declare-service.sh"
program=$(demo_program "$root")
declare_service "$root" NimbraTransferServer "$(pwd)" "$root/services/NimbraTransferServer/ready" "$program" --root "$root" \
    --ready-file "$root/services/NimbraTransferServer/ready"
