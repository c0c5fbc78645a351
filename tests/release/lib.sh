# Sourced by the release tests and scripts/in-debian.
#   copy_sources SRC DEST    the project's files as git sees them in SRC
#                            (committed or not, without ignored ones) into DEST;
#                            outside git, all but the build folders
# A clean, minimal Debian chroot for a build:
#   make_chroot SUITE DIR [VARIANT]
#                            debootstrap SUITE (the buildd variant unless
#                            told; "default" for an installed system's set) into DIR, from the archive this machine's
#                            apt uses, with /proc mounted and a user
#                            "builder" to build as
#   in_chroot DIR CMD...     run CMD as root in DIR, in a clean environment
#   as_builder DIR CMD...    the same as "builder"
#   host_suite               this machine's Debian release (its code name)
#   unmount_under DIR        unmount everything mounted in DIR, DIR included
#   drop_chroot DIR          unmount what make_chroot mounted, then remove DIR
#   chroot_work DIR [SUITE]  a test's folder made anew, a chroot left in it by an
#                            earlier run dropped: sets work (its real path),
#                            root (the chroot's place in it, DIR/chroot) and
#                            suite (this machine's release unless given)
# Nothing outside DIR is touched: removal never crosses into another file
# system, so a mount still in place is never followed.

copy_sources() { # SRC DEST
    mkdir -p "$2"
    if git -C "$1" rev-parse --git-dir >/dev/null 2>&1; then
        git -C "$1" ls-files -co --exclude-standard -z \
            | (cd "$1" && while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done) \
            | (cd "$1" && tar --null -T - -cf -) | tar -xf - -C "$2"
    else
        # A tree outside git (a copy, an unpacked tarball): all but what
        # .gitignore would leave out.
        tar -C "$1" --exclude=./build --exclude='./build-*' --exclude=./tests/web/node_modules -cf - . \
            | tar -xf - -C "$2"
    fi
}

host_suite() {
    (. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
}

debian_archive() { # the archive (not its security updates) this machine's apt uses
    apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Created-By: Packages' 2>/dev/null \
        | awk '$2 !~ /-/ { print $1; exit }'
}

chroot_env=(env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin LC_ALL=C.UTF-8
    DEBIAN_FRONTEND=noninteractive)

in_chroot() { # DIR CMD...
    local dir=$1
    shift
    chroot "$dir" "${chroot_env[@]}" HOME=/root "$@"
}

as_builder() { # DIR CMD...
    local dir=$1
    shift
    chroot --userspec=builder:builder "$dir" "${chroot_env[@]}" HOME=/home/builder USER=builder "$@"
}

# Every mount under DIR, and DIR itself where it is one, unmounted: deepest
# first, and again while any is left (a mount bound over DIR hides the ones
# beneath it until it goes).
unmount_under() { # DIR
    local root mounts mount
    root=$(realpath "$1")
    for _ in 1 2 3 4 5 6; do
        mounts=$(awk -v root="$root" '$2 == root || index($2, root "/") == 1 { print $2 }' /proc/self/mounts | sort -ru)
        [ -n "$mounts" ] || return 0
        for mount in $mounts; do
            umount -l "$mount" 2>/dev/null || true
        done
    done
    ! awk -v root="$root" '$2 == root || index($2, root "/") == 1 { found = 1 } END { exit !found }' /proc/self/mounts
}

drop_chroot() { # DIR
    local dir=$1
    [ -d "$dir" ] || return 0
    unmount_under "$dir" || { echo "cannot unmount everything under $dir" >&2; return 1; }
    rm -rf --one-file-system "$dir"
}

make_chroot() { # SUITE DIR [VARIANT]
    local suite=$1 dir=$2 variant=${3:-buildd} archive options=()
    # "default": Debian's own choice, as an installed system has it.
    [ "$variant" = default ] || options=(--variant="$variant")
    archive=$(debian_archive)
    drop_chroot "$dir"
    mkdir -p "$dir"
    # shellcheck disable=SC2086 # no archive: debootstrap's own default
    debootstrap "${options[@]}" "$suite" "$dir" $archive >"$dir.debootstrap.log" 2>&1 || {
        tail -n 20 "$dir.debootstrap.log" >&2
        return 1
    }
    mount -t proc proc "$dir/proc"
    # Written by hand: useradd is not in every release's minimal set.
    echo 'builder:x:1000:1000:builder:/home/builder:/bin/sh' >>"$dir/etc/passwd"
    echo 'builder:x:1000:' >>"$dir/etc/group"
    mkdir -p "$dir/home/builder"
    chown 1000:1000 "$dir/home/builder"
    in_chroot "$dir" apt-get update -q >/dev/null
}

chroot_work() { # DIR [SUITE]
    mkdir -p "$1"
    work=$(realpath "$1")
    suite=${2:-}
    [ -n "$suite" ] || suite=$(host_suite)
    root=$work/chroot
    drop_chroot "$root"
    find "$work" -mindepth 1 -maxdepth 1 ! -name chroot -exec rm -rf --one-file-system {} +
}
