#!/bin/sh
# Removes the suite's services, the MySQL server included; their data folders stay. Copied to
# Uninstall_all.bat in the installation folder by the server management centre.
cd "$(dirname "$0")" || exit 1
if [ -x ./imcfg ]; then
    ./imcfg --root "$(pwd)" services stop-all
    ./imcfg --root "$(pwd)" service stop NimbraMysql
fi
# A service's folder in services/ is its declaration for the local supervisor: removing it uninstalls it.
for declared in services/*/service.conf; do
    [ -f "$declared" ] || continue
    rm -rf "$(dirname "$declared")"
done
exit 0
