# Installs Debian packages for the scripts: sourced, not run.
#
# apt_install PACKAGE...  installs those of the packages that are not
# installed yet (architecture-qualified names such as libc6:arm64 too),
# through apt-get, with sudo when not run as root; the package lists are
# brought up to date first. Several jobs may share the machine: it waits
# for another's apt rather than fail.

apt_missing() {
    for p in "$@"; do
        dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q "install ok installed" || printf '%s\n' "$p"
    done
}

apt_install() {
    missing=$(apt_missing "$@" | tr '\n' ' ')
    [ -n "$missing" ] || return 0
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq &&
        $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 \
            install -y -qq --no-install-recommends $missing
}
