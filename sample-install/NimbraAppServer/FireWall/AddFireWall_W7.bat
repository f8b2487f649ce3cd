#!/bin/sh
# Lets the suite's programs through the firewall (W7 family). The console fills in the programs'
# paths before it runs this script. The rules are kept in rules.txt beside it, one line per program,
# for the host firewall's configuration.
rules="$(pwd)/rules.txt"
touch "$rules"
for program in "Path_KvIMService" "Path_IMConfigMgr" "Path_IMServer" "Path_transserver" \
    "Path_KorvelIMService" "Path_FileZillaServer" "Path_offlineserver" "Path_ConfigDeliverSvc" \
    "Path_httpd" "Path_mysqld"; do
    grep -qxF "allow $program" "$rules" || echo "allow $program" >>"$rules"
done
