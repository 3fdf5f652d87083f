#!/bin/sh
# The steps of mutter.sh in a Wayland session of KWin 6 nested in Xvfb
# (kwin_wayland on its X11 backend, with Xwayland): the program started as
# a desktop starts it, on the platform it takes there; E2E_PLATFORM=wayland
# or xcb names one for it, E2E_TOKENS=1 says the build activates its windows
# with tokens (see mutter.sh). Screenshots: kwin-1-start.png ...
# Exit code 77 (skipped) when Qt has no Wayland platform plugin.
# Usage: [E2E_PLATFORM=wayland|xcb] [E2E_TOKENS=1] kwin.sh path/to/tavron folder-for-screenshots
# Needs xvfb-run, kwin-wayland, xwayland, dbus, xdotool, x11-utils, imagemagick.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
self=$here/$(basename "$0")
. "$here/session.sh"
W=1024
H=768

case "${1:-}" in
compositor)
    # Inside Xvfb: KWin in a session bus of its own, with a home and a
    # runtime folder of its own (no user's settings, a socket apart from any
    # other), running mutter.sh's steps as its session: KWin hands that
    # session its WAYLAND_DISPLAY and, once Xwayland runs, DISPLAY, and ends
    # with it.
    shift
    session_begin
    export E2E_COMPOSITOR=kwin
    export HOME="$XDG_RUNTIME_DIR/home" XDG_CONFIG_HOME="$XDG_RUNTIME_DIR/home/.config"
    mkdir -p "$XDG_CONFIG_HOME"
    # Debian gives kwin_wayland a file capability (cap_sys_resource): where
    # the bounding set lacks it, in a container, the binary cannot be run. A
    # copy has none, and the test needs none.
    kwin="$XDG_RUNTIME_DIR/kwin_wayland"
    cp "$(command -v kwin_wayland)" "$kwin"
    dbus-run-session -- "$kwin" --x11-display "$DISPLAY" --width $W --height $H --xwayland \
        --socket tavron-e2e --no-lockscreen --exit-with-session "sh $here/mutter.sh session $1 $2" \
        >"$XDG_RUNTIME_DIR/kwin.log" 2>&1 || true
    session_end KWin "$XDG_RUNTIME_DIR/kwin.log"
    ;;
*)
    [ $# -eq 2 ] || { echo "usage: $0 path/to/tavron folder-for-screenshots"; exit 2; }
    bin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
    mkdir -p "$2"
    shots=$(cd "$2" && pwd)
    exec xvfb-run -a -s "-screen 0 ${W}x${H}x24" sh "$self" compositor "$bin" "$shots"
    ;;
esac
