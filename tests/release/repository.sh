#!/usr/bin/env bash
# The apt repository a release makes (scripts/release-repo.sh), as a player
# meets it: signed with a key this test makes, served by scripts/serve.mjs,
# added to a fresh Debian system (debootstrap) the way the README says. There
# `apt install rimo` installs the game, which opens its setup window under
# Xvfb; a newer version released into the same repository (this version's
# package with its version raised) is what `apt upgrade` takes next; and a
# repository changed after it was signed is refused, the game left as it was.
# Needs root (debootstrap, chroot).
# usage: repository.sh SOURCE_DIR WORK_DIR PACKAGE_DIR [SUITE]
#   PACKAGE_DIR: the Debian source and binary packages of this version, as
#   the package test builds them (package.sh's out/)
set -euo pipefail
source=$(realpath "$1") work=$2 packages=$(realpath "$3") suite=${4:-}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

chroot_work "$work" "$suite"
export LC_ALL=C.UTF-8

runtime=$(mktemp -d)
servers=()
game=
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null
    ((${#servers[@]})) && kill "${servers[@]}" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$runtime"
    drop_chroot "$root"
}
trap cleanup EXIT

version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
upstream=${version%-*}
deb=$(ls "$packages"/rimo_"$version"_*.deb)
arch=$(dpkg-deb -f "$deb" Architecture)
# The next version: the last part of this one raised.
next=${upstream%.*}.$((${upstream##*.} + 1))
dist=$work/dist
mkdir -p "$dist/rimo-$upstream" "$dist/rimo-$next"
cp "$packages"/*.deb "$packages"/*.dsc "$packages"/*.tar.* "$dist/rimo-$upstream/"

echo "== the release key"
export GNUPGHOME=$work/gnupg
mkdir -m 700 "$GNUPGHOME"
gpg --batch --passphrase '' --quick-gen-key 'Rimo repository test <test@rimo.invalid>' ed25519 sign 1d \
    >/dev/null 2>&1 || fail "cannot make an OpenPGP key"
RIMO_SIGN_KEY=$(gpg --batch --with-colons --list-secret-keys 2>/dev/null | awk -F: '$1 == "fpr" { print $10; exit }')
export RIMO_SIGN_KEY
SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Timestamp)

echo "== the repository of $upstream"
SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH bash "$source/scripts/release-repo.sh" "$dist" "$dist/rimo-$upstream" \
    || fail "release-repo.sh"
repo=$dist/apt
key=$dist/rimo-release-key.gpg
for file in dists/stable/InRelease dists/stable/Release dists/stable/Release.gpg \
    "dists/stable/main/binary-$arch/Packages.xz" dists/stable/main/source/Sources.xz \
    "pool/main/r/rimo/$(basename "$deb")" "pool/main/r/rimo/rimo_$version.dsc"; do
    [ -f "$repo/$file" ] || fail "the repository has no $file"
done
gpgv --keyring "$key" "$repo/dists/stable/InRelease" 2>/dev/null || fail "InRelease does not verify"
gpgv --keyring "$key" "$repo/dists/stable/Release.gpg" "$repo/dists/stable/Release" 2>/dev/null \
    || fail "Release.gpg does not verify"
echo "ok: InRelease and Release.gpg verify with rimo-release-key.gpg"

echo "== served"
# The log is there before the server is: the server's shell opens it only
# once it runs, which on a busy machine can be after the first look below.
: >"$runtime/serve.log"
node "$source/scripts/serve.mjs" "$dist" 0 >"$runtime/serve.log" 2>&1 &
servers+=($!)
for _ in $(seq 100); do
    url=$(sed -n 's/^Serving .* on \(http[^ ]*\)$/\1/p' "$runtime/serve.log")
    [ -n "$url" ] && break
    sleep 0.1
done
[ -n "$url" ] || { cat "$runtime/serve.log"; fail "serve.mjs did not start"; }
url=${url%/}
echo "$url"

echo "== a fresh Debian system ($suite)"
make_chroot "$suite" "$root" minbase || fail "debootstrap $suite"
in_chroot "$root" apt-get install -y -q --no-install-recommends wget >"$work/wget.log" 2>&1 \
    || { tail -n 20 "$work/wget.log"; fail "installing wget"; }

player() { # STEP LOG: a step of the player's, as root in the fresh system
    in_chroot "$root" sh -c "$1" >"$work/$2" 2>&1
}

echo "== the player adds the repository, as the README says"
player "install -d -m 0755 /etc/apt/keyrings &&
    wget -qO /etc/apt/keyrings/rimo.gpg $url/rimo-release-key.gpg &&
    echo 'deb [signed-by=/etc/apt/keyrings/rimo.gpg] $url/apt stable main' >/etc/apt/sources.list.d/rimo.list &&
    apt-get update" add.log || { tail -n 20 "$work/add.log"; fail "adding the repository"; }
grep -q "^W:" "$work/add.log" && { cat "$work/add.log"; fail "apt warned of the repository"; }
player "apt-get install -y rimo" install.log || { tail -n 20 "$work/install.log"; fail "apt install rimo"; }
installed() {
    in_chroot "$root" dpkg-query -W -f '${Version}' rimo
}
[ "$(installed)" = "$version" ] || fail "apt installed rimo $(installed), not $version"
echo "ok: apt install rimo installed $version from the repository"

echo "== the installed game opens its setup window"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$runtime/display" >/dev/null 2>&1 &
servers+=($!)
for _ in $(seq 100); do
    [ -s "$runtime/display" ] && break
    sleep 0.1
done
[ -s "$runtime/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n 1 "$runtime/display")"
# The display's socket inside the fresh system too, where the game looks for
# it first.
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
# (chroot and env each become the game, so that its process is the one here.)
chroot "$root" "${chroot_env[@]}" HOME=/root DISPLAY="$DISPLAY" QT_QPA_PLATFORM=xcb /usr/games/rimo \
    >"$work/game.log" 2>&1 &
game=$!
window=
for _ in $(seq 300); do
    kill -0 "$game" 2>/dev/null || { cat "$work/game.log"; fail "the installed game ended at start-up"; }
    window=$(xdotool search --name '^Гра Рімо$' 2>/dev/null) && break
    sleep 0.1
done
[ -n "$window" ] || { cat "$work/game.log"; fail "the installed game opened no setup window"; }
for _ in $(seq 300); do
    grep -q Liberation "/proc/$game/maps" 2>/dev/null && break
    sleep 0.1
done
grep -q Liberation "/proc/$game/maps" || fail "the installed game drew no text in the Liberation fonts"
echo "ok: setup window \"$(xdotool getwindowname "$window")\", drawn in the installed fonts"
kill "$game"
wait "$game" 2>/dev/null || true
game=

echo "== $next released into the same repository"
# This version's package with its version raised and a changelog entry of
# its own: what the next release adds to the pool.
raised=$work/raised
dpkg-deb -R "$deb" "$raised"
sed -i "s/^Version: .*/Version: $next-1/" "$raised/DEBIAN/control"
changelog=$raised/usr/share/doc/rimo/changelog.Debian.gz
{
    printf 'rimo (%s-1) unstable; urgency=medium\n\n  * The repository test'"'"'s raised version.\n\n' "$next"
    printf ' -- Rimo maintainers <maintainers@rimo.invalid>  %s\n\n' \
        "$(LC_ALL=C date -u -R -d "@$((SOURCE_DATE_EPOCH + 86400))")"
    gzip -dc "$changelog"
} | gzip -9n >"$changelog.new"
mv "$changelog.new" "$changelog"
(cd "$raised" && find . -type f ! -path './DEBIAN/*' -printf '%P\0' | LC_ALL=C sort -z | xargs -0 md5sum) \
    >"$raised/DEBIAN/md5sums"
dpkg-deb --root-owner-group -b "$raised" "$dist/rimo-$next/rimo_$next-1_$arch.deb" >/dev/null \
    || fail "cannot build the raised package"
SOURCE_DATE_EPOCH=$((SOURCE_DATE_EPOCH + 86400)) bash "$source/scripts/release-repo.sh" "$dist" "$dist/rimo-$next" \
    || fail "release-repo.sh with $next"
grep -q "^Version: $version$" "$repo/dists/stable/main/binary-$arch/Packages" \
    || fail "the repository no longer lists $version"
player "apt-get update && apt-get upgrade -y" upgrade.log || { tail -n 20 "$work/upgrade.log"; fail "apt upgrade"; }
[ "$(installed)" = "$next-1" ] || fail "apt upgrade left rimo at $(installed), not $next-1"
in_chroot "$root" sh -c 'zcat /usr/share/doc/rimo/changelog.Debian.gz | head -n 1' | grep "($next-1)" >/dev/null \
    || fail "the upgraded package's files are not the new version's"
echo "ok: apt upgrade took $next-1"

echo "== a repository changed after it was signed is refused"
cp -a "$repo" "$work/signed"
index=dists/stable/main/binary-$arch
# What a changed repository offers: the package under another version, with
# another checksum.
sed -e "s/^Version: $next-1$/Version: $next-2/" -e '/^SHA256: /s/ [0-9a-f]/ 0/' "$work/signed/$index/Packages" \
    >"$work/Packages.changed"
cmp -s "$work/Packages.changed" "$work/signed/$index/Packages" && fail "the test changed nothing in Packages"
refused() { # HOW REASON [fresh]: apt update fails, and what apt knows is as before
    local status=0
    # A player who has none of the repository's indexes yet: one who has
    # them fetches no index again while its signed Release still names it.
    [ "${3:-}" = fresh ] && in_chroot "$root" sh -c 'rm -f /var/lib/apt/lists/127.0.0.1[:_]*'
    player "apt-get update" refused.log || status=$?
    [ "$status" != 0 ] || { cat "$work/refused.log"; fail "apt took a repository with $1"; }
    grep -qE "$2" "$work/refused.log" || { cat "$work/refused.log"; fail "apt refused $1, but not for the reason expected"; }
    in_chroot "$root" apt-cache policy rimo >"$work/policy.log"
    grep -q "$next-2" "$work/policy.log" && { cat "$work/policy.log"; fail "apt lists what the changed repository offers"; }
    grep -q "Candidate: $next-1" "$work/policy.log" || { cat "$work/policy.log"; fail "apt no longer offers $next-1"; }
    [ "$(installed)" = "$next-1" ] || fail "rimo changed to $(installed)"
    echo "ok: refused, $1"
}
restore() {
    rm -rf "$repo"
    cp -a "$work/signed" "$repo"
}
# Packages changed, its Release and signature as they were: every copy of it
# (plain, compressed, by hash), as a host or a proxy in between would hand it
# over.
restore
for file in Packages Packages.xz Packages.gz; do
    case $file in
    *.xz) xz -9c --threads=1 "$work/Packages.changed" ;;
    *.gz) gzip -9nc "$work/Packages.changed" ;;
    *) cat "$work/Packages.changed" ;;
    esac >"$work/changed"
    hashes=$(awk -v name="main/binary-$arch/$file" '$3 == name { print $1 }' "$work/signed/dists/stable/Release")
    cp "$work/changed" "$repo/$index/$file"
    for hash in $hashes; do
        for kind in SHA256 SHA512; do
            [ -f "$repo/$index/by-hash/$kind/$hash" ] && cp "$work/changed" "$repo/$index/by-hash/$kind/$hash"
        done
    done
done
refused "its Packages changed after signing" 'Hash Sum mismatch|unexpected size' fresh
# Release indexed anew to match the changed Packages, the old signature kept.
restore
cp "$work/Packages.changed" "$repo/$index/Packages"
xz -9c --threads=1 "$work/Packages.changed" >"$repo/$index/Packages.xz"
gzip -9nc "$work/Packages.changed" >"$repo/$index/Packages.gz"
python3 - "$repo/dists/stable" "$arch" <<'PY'
import hashlib, pathlib, re, sys
dists, arch = pathlib.Path(sys.argv[1]), sys.argv[2]
signed = (dists / "InRelease").read_text()
for name in ("Packages", "Packages.xz", "Packages.gz"):
    data = (dists / "main" / f"binary-{arch}" / name).read_bytes()
    path = f"main/binary-{arch}/{name}"
    for kind, digest in (("SHA256", hashlib.sha256), ("SHA512", hashlib.sha512)):
        signed = re.sub(rf"(\n{kind}:\n(?: .*\n)*?) [0-9a-f]+ +\d+ {re.escape(path)}\n",
                        lambda m: f"{m.group(1)} {digest(data).hexdigest()} {len(data):16d} {path}\n", signed, count=1)
(dists / "InRelease").write_text(signed)
PY
cmp -s "$repo/dists/stable/InRelease" "$work/signed/dists/stable/InRelease" && fail "the test changed nothing in InRelease"
# gpgv (Debian 12) and sqv (Debian 13) each say it their own way.
refused "its InRelease changed to match, the signature as it was" 'signatures were invalid|BADSIG|Message has been manipulated'
restore
player "apt-get update" restored.log || { tail -n 20 "$work/restored.log"; fail "apt refuses the signed repository again"; }
echo "repository: passed"
