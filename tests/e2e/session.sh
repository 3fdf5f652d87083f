# The outer part of a Wayland session's test, for the scripts that run their
# steps in a compositor nested in Xvfb (mutter.sh, kwin.sh, sharp.sh):
# sourced, not run.

# Inside Xvfb, before the compositor starts: a runtime folder of the
# session's own, which keeps its Wayland socket apart from any other, the
# variables of a Wayland session, the outer X server for the steps'
# screenshots and input, and RESULT, the file in which the steps leave their
# PASS, SKIP or FAIL line.
session_begin() {
    export OUTER_DISPLAY="$DISPLAY" OUTER_XAUTHORITY="${XAUTHORITY:-}"
    XDG_RUNTIME_DIR=$(mktemp -d)
    chmod 700 "$XDG_RUNTIME_DIR"
    export XDG_RUNTIME_DIR XDG_SESSION_TYPE=wayland
    unset QT_QPA_PLATFORM WAYLAND_DISPLAY
    export RESULT="$XDG_RUNTIME_DIR/result"
}

# session_end NAME LOG [NAME...]: once the compositor has ended, prints the
# steps' result and exits with 0 for PASS and 77 (skipped) for SKIP. Without
# either it prints the failure (or that there was no result), the end of the
# compositor's LOG under its NAME, and of the logs of the helpers named
# after it (NAME.log in the runtime folder) where they wrote one, and exits
# with 1. The runtime folder goes either way.
session_end() {
    compositor_name=$1 compositor_log=$2
    shift 2
    if [ -f "$RESULT" ] && grep -q '^\(PASS\|SKIP\)' "$RESULT"; then
        cat "$RESULT"
        rc=0
        grep -q '^SKIP' "$RESULT" && rc=77
        rm -rf "$XDG_RUNTIME_DIR"
        exit $rc
    fi
    [ -f "$RESULT" ] && cat "$RESULT" || echo "FAIL: the session ended without a result"
    echo "--- $compositor_name's log:"
    tail -n 30 "$compositor_log"
    for f in "$@"; do
        [ -s "$XDG_RUNTIME_DIR/$f.log" ] && { echo "--- $f's log:"; tail -n 10 "$XDG_RUNTIME_DIR/$f.log"; }
    done
    rm -rf "$XDG_RUNTIME_DIR"
    exit 1
}
