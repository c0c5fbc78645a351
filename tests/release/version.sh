#!/usr/bin/env bash
# The version is written once, in CMakeLists.txt (project(... VERSION ...));
# everything else that says it must say the same: the Debian changelog's
# latest entry, the AppStream metainfo's latest release, the manual page, the
# Windows application manifest, and, where they are built, both installers
# and the site's web app manifest (the executables' version resource is read
# by tst_executables).
# usage: version.sh SOURCE_DIR VERSION [MSI|WEBMANIFEST...]
set -uo pipefail

source=$1
version=$2
shift 2
failed=0

says() { # WHAT FOUND
    if [ "$2" != "$version" ]; then
        echo "FAIL: $1 says '$2', CMakeLists.txt $version" >&2
        failed=1
    else
        echo "ok: $1 says $version"
    fi
}

# "rimo (1.0.0-1) unstable; ...": the upstream part of the first entry.
changelog=$(sed -n '1s/^rimo (\([^)]*\)).*/\1/p' "$source/debian/changelog")
says "debian/changelog" "${changelog%-*}"
says "the metainfo's latest release" \
    "$(grep -o '<release version="[^"]*"' "$source/resources/io.github.rimo_game.Rimo.metainfo.xml" | head -n 1 | cut -d'"' -f2)"
says "the manual page" "$(sed -n '1s/^\.TH [^"]*"Rimo \([^"]*\)".*/\1/p' "$source/resources/rimo.6")"
# Windows writes a four-part version there.
manifest=$(grep -o 'assemblyIdentity version="[^"]*"' "$source/resources/rimo.manifest" | cut -d'"' -f2)
says "the Windows application manifest" "${manifest%.0}"
for built in "$@"; do
    case $built in
    *.msi)
        says "$(basename "$(dirname "$(dirname "$built")")")/$(basename "$built")" \
            "$(LANG=C.UTF-8 msiinfo export "$built" Property | tr -d '\r' | sed -n 's/^ProductVersion\t//p')" ;;
    *.webmanifest)
        says "the site's web app manifest" \
            "$(python3 -c 'import json, sys; print(json.load(open(sys.argv[1])).get("version", ""))' "$built")" ;;
    *) echo "FAIL: what version does $built say?" >&2; failed=1 ;;
    esac
done
exit $failed
