#!/bin/sh
# Prepares the file-cabinet server's folders before its first start.
cd "$(dirname "$0")" || exit 1
mkdir -p Errorlog ../offlineServer/Errorlog || exit 1
exit 0
