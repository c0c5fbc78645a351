#!/usr/bin/env bash
# Installs each Windows build into an empty folder: rimo.exe alone, nothing
# beside it (no DLL, no Linux menu entry or metainfo).
# usage: install.sh BUILD_DIR...
set -euo pipefail
for build in "$@"; do
    prefix=$(mktemp -d)
    cmake --install "$build" --prefix "$prefix" >/dev/null
    installed=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
    rm -rf "$prefix"
    if [ "$installed" != bin/rimo.exe ]; then
        echo "FAIL: $build installs:" $installed >&2
        exit 1
    fi
    echo "$build: bin/rimo.exe, $(stat -c %s "$build/bin/rimo.exe") bytes"
done
