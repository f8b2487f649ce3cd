#!/bin/sh
# Installs the nimbrasmsserver service: declares it for the local supervisor. Runs in its own folder.
set -e
root=$(cd .. && pwd)
. "$root/services/declare-service.sh"
program=$(demo_program "$root")
declare_service "$root" nimbrasmsserver "$(pwd)" "$root/services/nimbrasmsserver/ready" "$program" --root "$root" \
    --ready-file "$root/services/nimbrasmsserver/ready"
