#!/bin/sh
# Removes the suite's services, the MySQL server included. Copied to Uninstall_all.bat in the
# installation folder by the server management centre.
cd "$(dirname "$0")" || exit 1
if [ -x ./imcfg ]; then
    ./imcfg --root "$(pwd)" services stop-all
    ./imcfg --root "$(pwd)" service stop NimbraMysql
fi
exit 0
