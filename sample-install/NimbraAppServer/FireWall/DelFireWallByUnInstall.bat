#!/bin/sh
# Removes the firewall rules of the suite's programs (W7 family). The console fills in the programs'
# paths before it runs this script.
rules="$(pwd)/rules.txt"
[ -f "$rules" ] || exit 0
for program in "Path_KvIMService" "Path_IMConfigMgr" "Path_IMServer" "Path_transserver" \
    "Path_KorvelIMService" "Path_FileZillaServer" "Path_offlineserver" "Path_ConfigDeliverSvc" \
    "Path_httpd" "Path_mysqld"; do
    grep -vxF "allow $program" "$rules" >"$rules.new" || true
    mv "$rules.new" "$rules"
done
