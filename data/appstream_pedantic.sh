#!/bin/sh
# Every pedantic note of appstreamcli on the AppStream file is one that the
# README names, with its reason, in backquotes.
# Usage: appstream_pedantic.sh appstreamcli metainfo.xml README.md
set -eu
notes=$("$1" validate --no-net --pedantic "$2" 2>&1 | awk '/^P: / {print $3}' | sort -u)
for t in $notes; do
    grep -q "\`$t\`" "$3" || { echo "FAIL: pedantic note $t is not named in the README"; exit 1; }
done
echo "pedantic notes, each named in the README: ${notes:-none}"
