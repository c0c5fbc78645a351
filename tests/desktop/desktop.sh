#!/usr/bin/env bash
# Checks the desktop integration.
# usage: desktop.sh validate|install SOURCE_DIR BUILD_DIR APP_ID EXECUTABLE
set -euo pipefail
check=$1 source=$2 build=$3 app_id=$4 executable=$5
resources=$source/resources
sizes=(256 128 64 48 32 16)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

key() { # key FILE KEY: a key's value in the desktop entry's main group
    sed -n "/^\[Desktop Entry\]/,/^\[/{s/^$2=//p}" "$1"
}

png_size() { # png_size FILE: "WIDTHxHEIGHT" from the PNG header
    local bytes
    read -r -a bytes < <(od -An -tu1 -j16 -N8 "$1")
    echo "$(((bytes[0] << 24) | (bytes[1] << 16) | (bytes[2] << 8) | bytes[3]))x$(((bytes[4] << 24) | (bytes[5] << 16) | (bytes[6] << 8) | bytes[7]))"
}

# Every file the installed tree must hold, below the prefix.
expected_files() {
    echo "bin/$executable"
    echo share/man/man6/rimo.6.gz
    echo share/doc/rimo/changelog.gz
    echo share/doc/rimo/copyright
    echo "share/applications/$app_id.desktop"
    echo "share/metainfo/$app_id.metainfo.xml"
    for size in "${sizes[@]}"; do
        echo "share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    done
}

case $check in
validate)
    desktop=$resources/$app_id.desktop
    desktop-file-validate "$desktop" || fail "desktop-file-validate"
    # No address the project does not control: it has no home yet.
    ! grep -n 'https\?://' "$resources/$app_id.metainfo.xml" "$desktop" || fail "an address in the desktop files"
    # Strict, but for what AppStream 0.16 (Debian 12) and 1.0 (Debian 13)
    # cannot both be given: 0.16 does not know 1.0's <developer>, 1.0 calls
    # 0.16's <developer_name> deprecated; and 1.0 asks for a home page, which
    # Rimo does not have yet.
    report=$(appstreamcli validate --no-net --strict "$resources/$app_id.metainfo.xml" 2>&1) || true
    echo "$report"
    issues=$(grep -E '^[EWI]: ' <<<"$report" \
        | grep -vE ': (unknown-tag developer|developer-name-tag-deprecated|url-homepage-missing)( |$)' || true)
    [ -z "$issues" ] || fail "appstreamcli validate: $issues"
    grep -qE '^(E|W|I|P): |Validation was successful' <<<"$report" || fail "appstreamcli validate said nothing"
    [ "$(key "$desktop" Name)" = "Гра Рімо" ] || fail "Name is $(key "$desktop" Name)"
    [ "$(key "$desktop" Exec)" = "$executable" ] || fail "Exec is $(key "$desktop" Exec)"
    [ "$(key "$desktop" Icon)" = "$app_id" ] || fail "Icon is $(key "$desktop" Icon)"
    # X11 groups windows under the entry by WM_CLASS, which Qt takes from the executable's name.
    [ "$(key "$desktop" StartupWMClass)" = "$executable" ] || fail "StartupWMClass is $(key "$desktop" StartupWMClass)"
    categories=$(key "$desktop" Categories)
    [[ ";$categories" == *";Game;"* && ";$categories" == *";BoardGame;"* ]] || fail "Categories are $categories"
    grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$resources/$app_id.metainfo.xml" \
        || fail "the metainfo does not launch the desktop entry"
    ;;
install)
    prefix=$(mktemp -d)
    trap 'rm -rf "$prefix"' EXIT
    cmake --install "$build" --prefix "$prefix" >/dev/null
    while read -r file; do
        [ -f "$prefix/$file" ] || fail "not installed: $file"
    done < <(expected_files)
    [ -x "$prefix/bin/$executable" ] || fail "the game is not executable"
    for size in "${sizes[@]}"; do
        actual=$(png_size "$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png")
        [ "$actual" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $actual"
    done
    extra=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort | comm -23 - <(expected_files | sort))
    [ -z "$extra" ] || fail "installed beyond the game: $extra"
    ;;
*)
    fail "unknown check $check"
    ;;
esac
echo "desktop $check: passed"
