# Clean minimal Debian trees made with debootstrap, shared by test-in and
# package-try: sourced, not run. As root.
#
# A release's pristine tree is kept in $TAVRON_TREE_CACHE/<release>/base
# (/var/cache/tavron/test-in by default), outside any clone, and is made
# again when it was never finished: debootstrap writes the stamp file last.

# The scripts that source it have set $root, the clone.
. "$root/scripts/apt.sh"

tree_cache=${TAVRON_TREE_CACHE:-/var/cache/tavron/test-in}
tree_stamp=.tavron-tree-complete

# The release's code name, from a code name or a number; testing is the
# release now being made from it.
tree_release() {
    case $1 in
    bookworm | 12) echo bookworm ;;
    trixie | 13) echo trixie ;;
    forky | 14 | testing) echo forky ;;
    *) return 1 ;;
    esac
}

# debootstrap's script for release $1: its own, or, for a release newer
# than this debootstrap knows, the one of unstable, from which testing is
# made.
tree_script() {
    d=${DEBOOTSTRAP_DIR:-/usr/share/debootstrap}/scripts
    if [ -e "$d/$1" ]; then echo "$d/$1"; else echo "$d/sid"; fi
}

# The release this machine runs.
tree_host_release() {
    (. /etc/os-release && echo "${VERSION_CODENAME:-}")
}

# The archive this machine's apt takes Debian from, so that the trees come
# from the same mirror (deb.debian.org when no Debian source names one).
tree_mirror() {
    m=$( (cat /etc/apt/sources.list.d/*.sources 2>/dev/null || true) |
        awk '/^URIs:/ {u = $2} /^Suites:/ {if ($0 !~ /security/ && u ~ /debian/) {print u; exit}}')
    [ -n "$m" ] || m=$( (cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null || true) |
        awk '$1 == "deb" && $0 !~ /security/ {for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\/.*debian/) {print $i; exit}}')
    echo "${m:-http://deb.debian.org/debian}"
}

# Whether the mirror $1's Release file of release $2 carries a Valid-Until
# date (through wget, which debootstrap uses too).
tree_dated() {
    wget -q -T 60 -O - "$1/dists/$2/Release" | grep -q '^Valid-Until:'
}

# Fails when anything is still mounted under the folder $1: such a folder is
# never copied over or removed.
tree_unmounted() {
    ! awk -v p="$1" 'index($2, p "/") == 1 || $2 == p {found = 1} END {exit !found}' /proc/self/mounts
}

# Makes the pristine tree of release $1 unless a finished one is there, and
# prints its path.
tree_base() {
    rel=$1
    base=$tree_cache/$rel/base
    mkdir -p "$tree_cache/$rel"
    if [ -f "$base/$tree_stamp" ] && [ -x "$base/usr/bin/apt-get" ]; then
        echo "$base"
        return 0
    fi
    tree_unmounted "$base" || { echo "test-in: something is mounted under $base" >&2; return 1; }
    command -v debootstrap >/dev/null || apt_install debootstrap >&2
    rm -rf --one-file-system "$base"
    mirror=$(tree_mirror)
    script=$(tree_script "$rel")
    echo "test-in: debootstrap --variant=minbase $rel from $mirror (script $(basename "$script"))" >&2
    debootstrap --variant=minbase "$rel" "$base" "$mirror" "$script" >"$tree_cache/$rel/debootstrap.log" 2>&1 ||
        { tail -n 20 "$tree_cache/$rel/debootstrap.log" >&2; return 1; }
    # The release's point updates too, as an installed system has them.
    echo "deb $mirror $rel-updates main" >>"$base/etc/apt/sources.list"
    # The archive renews the Release file of a release still being made
    # (testing, unstable) every week, and it carries a Valid-Until date for
    # that; a mirror that is a snapshot serves one past its date, which apt
    # refuses. This tree's apt takes it all the same (the machine's own apt
    # is left as it is).
    if tree_dated "$mirror" "$rel"; then
        echo 'Acquire::Check-Valid-Until "false";' >"$base/etc/apt/apt.conf.d/80tavron-snapshot"
    fi
    date -u +%FT%TZ >"$base/$tree_stamp"
    echo "$base"
}

# Copies the pristine tree of release $1 to the new folder $2.
tree_copy() {
    from=$(tree_base "$1") && [ -n "$from" ] || return 1
    mkdir -p "$2"
    cp -a "$from/." "$2/"
    rm -f "$2/$tree_stamp"
}

# Mounts into the tree $1 what programs there need: /proc, /sys, /dev with
# its pseudo-terminals and a shared memory of its own, a /tmp of its own,
# and the resolver of this machine. Run it in a mount namespace of its own
# (unshare --mount), so that nothing of it is seen outside, and undo it
# with tree_umount.
tree_mount() {
    t=$1
    mount -t proc proc "$t/proc"
    mount -t sysfs sysfs "$t/sys"
    mount --bind /dev "$t/dev"
    mount --bind /dev/pts "$t/dev/pts"
    mkdir -p "$t/dev/shm"
    mount -t tmpfs -o mode=1777,nosuid,nodev shm "$t/dev/shm"
    mount -t tmpfs -o mode=1777,nosuid,nodev tmp "$t/tmp"
    cp -L /etc/resolv.conf "$t/etc/resolv.conf" 2>/dev/null || true
}

# Unmounts everything under the tree $1, innermost first.
tree_umount() {
    for m in $(awk -v p="$1" 'index($2, p "/") == 1 {print $2}' /proc/self/mounts | sort -r); do
        umount "$m" 2>/dev/null || umount -l "$m" 2>/dev/null || true
    done
}

# Ends every process whose root is the tree $1 (what a test left running).
tree_kill() {
    for p in /proc/[0-9]*; do
        [ "$(readlink "$p/root" 2>/dev/null)" = "$1" ] && kill -9 "${p#/proc/}" 2>/dev/null
    done
    return 0
}
