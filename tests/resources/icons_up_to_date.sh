#!/usr/bin/env bash
# usage: icons_up_to_date.sh ICONGEN ICONS_DIR
set -euo pipefail
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$1" "$out"
status=0
for file in "$out"/*; do
    name=$(basename "$file")
    if ! cmp -s "$file" "$2/$name"; then
        echo "$name differs from what the generator draws; run: rimo-icongen resources/icons" >&2
        status=1
    fi
done
exit $status
