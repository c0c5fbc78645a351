# Signing a release, sourced by release-build.sh (and by the signing test).
# With keys given, each is used; without, nothing is signed and the release
# says so:
#   RIMO_SIGN_KEY          an OpenPGP key's fingerprint in the caller's GnuPG
#                          keyring (GNUPGHOME as set): SHA256SUMS.asc, a
#                          detached signature of SHA256SUMS; the apt
#                          repository's InRelease and Release.gpg; and the
#                          public key beside them, rimo-release-key.gpg
#   RIMO_CODESIGN_PFX      a PKCS#12 file with a code-signing certificate and
#   RIMO_CODESIGN_PASSWORD its key's password: an Authenticode signature on
#                          each executable and installer (osslsigncode). No
#                          time-stamp server is asked: the signature carries
#                          the build's date as its signing time.

# Signs a Windows executable or installer in place, when a certificate is given.
sign_windows() { # FILE
    [ -n "${RIMO_CODESIGN_PFX:-}" ] || return 0
    local file=$1 password
    # The password goes through a file of the caller's alone, never the
    # command line, which every user of the machine can read.
    password=$(mktemp)
    chmod 600 "$password"
    printf '%s' "${RIMO_CODESIGN_PASSWORD:-}" >"$password"
    osslsigncode sign -pkcs12 "$RIMO_CODESIGN_PFX" -readpass "$password" -n "Гра Рімо" -h sha256 \
        -time "$SOURCE_DATE_EPOCH" -in "$file" -out "$file.signed" >/dev/null || { rm -f "$password" "$file.signed"; return 1; }
    rm -f "$password"
    mv "$file.signed" "$file"
}

# Signs DIR/SHA256SUMS into DIR/SHA256SUMS.asc, when a key is given.
sign_sums() { # DIR
    [ -n "${RIMO_SIGN_KEY:-}" ] || return 0
    gpg --batch --yes --armor --local-user "$RIMO_SIGN_KEY" --output "$1/SHA256SUMS.asc" --detach-sign "$1/SHA256SUMS"
}

# Signs an apt repository's DIR/Release, when a key is given: DIR/InRelease
# (the Release text signed inline, which apt reads first) and DIR/Release.gpg
# (its detached signature, for older clients).
sign_repository() { # DIR
    [ -n "${RIMO_SIGN_KEY:-}" ] || return 0
    gpg --batch --yes --digest-algo SHA512 --local-user "$RIMO_SIGN_KEY" --output "$1/InRelease" \
        --clearsign "$1/Release" &&
        gpg --batch --yes --digest-algo SHA512 --armor --local-user "$RIMO_SIGN_KEY" --output "$1/Release.gpg" \
            --detach-sign "$1/Release"
}

# The public key, as the keyring file apt's signed-by and gpgv take, when a
# key is given.
export_key() { # FILE
    [ -n "${RIMO_SIGN_KEY:-}" ] || return 0
    gpg --batch --yes --export-options export-minimal --output "$1" --export "$RIMO_SIGN_KEY" &&
        [ -s "$1" ] && chmod 0644 "$1"
}

repository_said() {
    if [ -n "${RIMO_SIGN_KEY:-}" ]; then
        echo "signed: InRelease, Release.gpg"
    else
        echo "unsigned: no key was given (RIMO_SIGN_KEY); apt refuses it unless told to trust it"
    fi
}

# What the release carries, in a line.
signing_said() {
    local said=()
    [ -n "${RIMO_SIGN_KEY:-}" ] && said+=("SHA256SUMS signed (SHA256SUMS.asc)")
    [ -n "${RIMO_CODESIGN_PFX:-}" ] && said+=("executables and installers signed (Authenticode)")
    ((${#said[@]})) || said=("unsigned: no key was given (RIMO_SIGN_KEY, RIMO_CODESIGN_PFX)")
    local joined
    joined=$(printf '%s; ' "${said[@]}")
    echo "${joined%; }"
}
