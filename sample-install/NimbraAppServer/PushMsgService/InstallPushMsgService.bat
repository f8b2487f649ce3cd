#!/bin/sh
# Installs the UC_PushMsgService service: declares it for the local supervisor. Runs in its own folder.
set -e
root=$(cd .. && pwd)
. "$root/services/declare-service.sh"
program=$(demo_program "$root")
declare_service "$root" UC_PushMsgService "$(pwd)" "$root/services/UC_PushMsgService/ready" "$program" --root "$root" \
    --ready-file "$root/services/UC_PushMsgService/ready"
