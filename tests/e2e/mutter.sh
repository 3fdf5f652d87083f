#!/bin/sh
# The real program in a Wayland session of a nested mutter, started as a
# desktop starts it (XDG_SESSION_TYPE=wayland, WAYLAND_DISPLAY and DISPLAY
# set, no QT_QPA_PLATFORM): the bifurcation window opens, is minimized, comes
# back in front when opened again, hands A back with a double click; closing
# the main window ends the program with code 0. A screenshot of every step:
# mutter-1-start.png ... The program takes Qt's Wayland platform first where
# its build brings a window back with an activation token (E2E_TOKENS=1), and
# Xwayland otherwise. With E2E_PLATFORM=wayland or xcb the user names the
# platform instead (QT_QPA_PLATFORM for the program alone; screenshots
# mutter-wayland-*.png or mutter-xcb-*.png); exit code 77 (skipped) when Qt has
# no Wayland platform plugin. On Wayland the steps are judged from the screen
# and the protocol's trace: with tokens, the window comes back through a token
# asked with the serial of the button's press, and is not made anew
# (mutter-activation.txt, and mutter-activationb.txt when the button is
# pressed again with Space: the trace's input and activation lines).
# E2E_COMPOSITOR=kwin runs the same session's steps in KWin (tests/e2e/kwin.sh).
# Mutter 50 has no nested mode: it runs headless, its screen shown on the X
# server by its development kit's viewer, which hands the pointer and the
# keys on to it; exit code 77 (skipped) where that viewer or PipeWire is
# missing.
# Usage: [E2E_PLATFORM=wayland|xcb] [E2E_TOKENS=1] mutter.sh path/to/tavron folder-for-screenshots
# Needs xvfb-run, mutter, xwayland, dbus, xdotool, x11-utils, imagemagick;
# for mutter 50, its development kit (mutter-dev-bin), pipewire and
# wireplumber.
set -eu
self=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
. "$(dirname "$self")/session.sh"
W=1024
H=768

# ---- Mutter 50: headless, seen and driven through its development kit. ----
devkit=/usr/libexec/mutter-devkit
mutter_nests() { mutter --help 2>&1 | grep -q -- '--nested'; }
# Says why mutter cannot run here, if it cannot.
mutter_missing() {
    mutter_nests && return 0
    for need in "$devkit" pipewire wireplumber; do
        command -v "$need" >/dev/null && continue
        echo "mutter $(mutter --version 2>/dev/null | awk '{print $NF; exit}') has no nested mode, and $need is missing"
        return 0
    done
}
# The X server's options: the viewer is mutter's child, which hands its
# children its own Xwayland's authority, so this test display takes any
# client.
xvfb_options() { mutter_nests || echo "-ac"; }
# In the session bus: PipeWire with its session manager, for the screen
# cast that the viewer shows, then mutter, running COMMAND... as the
# session's client.
mutter_devkit() {
    pipewire >"$XDG_RUNTIME_DIR/pipewire.log" 2>&1 &
    pw=$!
    wp=""
    trap 'kill $wp $pw 2>/dev/null || true' EXIT
    # Mutter's screen cast needs PipeWire, and PipeWire its session manager
    # to link the cast to the viewer: each one up before the next starts.
    for _ in $(seq 1 50); do timeout 5 pw-cli info 0 >/dev/null 2>&1 && break; sleep 0.2; done
    wireplumber >"$XDG_RUNTIME_DIR/wireplumber.log" 2>&1 &
    wp=$!
    for _ in $(seq 1 50); do
        timeout 5 pw-cli ls Client 2>/dev/null | grep -q 'application.name = "WirePlumber"' && break
        sleep 0.2
    done
    # The viewer draws with GTK on the X server, without OpenGL.
    GDK_BACKEND=x11 GSK_RENDERER=cairo GTK_A11Y=none mutter --wayland --devkit -- "$@" || true
}
# In the session: the viewer's window placed so that mutter's screen, which
# takes the size of the window's inside, is W x H at the X server's top
# left, under its own frame and title bar; it then stands for the nested
# mutter's window. The screen follows the window's size a moment later, and
# the window's first size may come before the screen has one: the window is
# sized again by what the screen lacks until the screen, once settled, is
# W x H. Up to about 40 s.
devkit_place() {
    o() { DISPLAY="$OUTER_DISPLAY" XAUTHORITY="" timeout 5 "$@"; }
    screen_size() { timeout 5 xdpyinfo 2>/dev/null | awk '/dimensions:/ {print $2}'; }
    settled_size() {
        last=$(screen_size)
        for _ in $(seq 1 10); do
            sleep 0.3
            now=$(screen_size)
            [ -n "$now" ] && [ "$now" = "$last" ] && break
            last=$now
        done
        echo "$now"
    }
    window_size() { o xwininfo -id "$v" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w, h}'; }
    v=""
    for _ in $(seq 1 100); do
        v=$(o xdotool search --name '^Mutter Development Kit$' 2>/dev/null | head -n 1 || true)
        [ -n "$v" ] && [ -n "$(screen_size)" ] && break
        sleep 0.2
    done
    [ -n "$v" ] || return 1
    for _ in $(seq 1 8); do
        inside=$(settled_size)
        [ -n "$inside" ] || continue
        set -- $(window_size)
        if [ "$inside" = "${W}x$H" ]; then
            # The frame is as wide on every side; the title bar is on top.
            dw=$(($1 - W))
            dh=$(($2 - H))
            o xdotool windowmove "$v" $((-dw / 2)) $((dw / 2 - dh))
            return 0
        fi
        o xdotool windowsize "$v" $(($1 + W - ${inside%x*})) $(($2 + H - ${inside#*x}))
    done
    echo "the screen is ${inside:-of no size} in a viewer window of $(window_size | tr ' ' x)"
    return 1
}

case "${1:-}" in
compositor)
    # Inside Xvfb: mutter as a nested Wayland compositor in a session bus of
    # its own, running this script once more as the session's one client.
    # Its own runtime folder keeps the Wayland socket apart from any other.
    shift
    session_begin
    export MUTTER_DEBUG_DUMMY_MODE_SPECS=${W}x${H}
    if mutter_nests; then
        dbus-run-session -- mutter --nested --wayland -- sh "$self" session "$@" \
            >"$XDG_RUNTIME_DIR/mutter.log" 2>&1 || true
    else
        # Bounded, so that a viewer that never shows fails with the logs.
        timeout 90 dbus-run-session -- sh "$self" devkit sh "$self" session "$@" \
            >"$XDG_RUNTIME_DIR/mutter.log" 2>&1 || true
    fi
    session_end mutter "$XDG_RUNTIME_DIR/mutter.log" pipewire wireplumber
    ;;
devkit)
    shift
    mutter_devkit "$@"
    exit 0
    ;;
session)
    shift
    # Mutter 50's viewer is placed first; KWin (kwin.sh) shows its own screen.
    if [ "${E2E_COMPOSITOR:-mutter}" = mutter ] && ! mutter_nests && ! seen=$(devkit_place); then
        echo "FAIL: mutter's screen did not come up at ${W}x$H in its development kit's viewer: $seen" >"$RESULT"
        exit 1
    fi
    ;;
*)
    [ $# -eq 2 ] || { echo "usage: $0 path/to/tavron folder-for-screenshots"; exit 2; }
    why=$(mutter_missing)
    [ -z "$why" ] || { echo "SKIP: $why"; exit 77; }
    bin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
    mkdir -p "$2"
    shots=$(cd "$2" && pwd)
    exec xvfb-run -a -s "-screen 0 ${W}x${H}x24 $(xvfb_options)" sh "$self" compositor "$bin" "$shots"
    ;;
esac

# ---- The session: DISPLAY is Xwayland's, WAYLAND_DISPLAY mutter's. ----
bin=$1
shots=$2
log="$XDG_RUNTIME_DIR/tavron.log"
app=""
trap '[ -n "$app" ] && kill $app 2>/dev/null || true' EXIT

fail() {
    shot failed 2>/dev/null || true
    { echo "FAIL: $*"; echo "--- the program's output, less the protocol's trace:"; grep -v '^\[[ 0-9.:]*\] ' "$log" 2>/dev/null | tail -n 40 || true; } >"$RESULT"
    exit 1
}
# Input and screenshots go through the X server that shows mutter's window.
outer() { DISPLAY="$OUTER_DISPLAY" XAUTHORITY="$OUTER_XAUTHORITY" "$@"; }
# The compositor: its name in the screenshots' names, and its key that
# minimizes the active window.
compositor=${E2E_COMPOSITOR:-mutter}
case $compositor in
kwin) minimize_key=super+Next outer_title='"KDE Wayland Compositor' ;;
# Mutter's own window, or mutter 50's viewer ("mutter-devkit").
*) minimize_key=super+h outer_title='"mutter' ;;
esac
# The platform: named by the user, or the build's own choice.
wayland="" prefix="" named=""
case ${E2E_PLATFORM:-} in
wayland) wayland=1 prefix=wayland- named=wayland ;;
xcb) prefix=xcb- named=xcb ;;
*) [ "${E2E_TOKENS:-0}" = 1 ] && wayland=1 ;;
esac
label="X11 through Xwayland"
[ -n "$wayland" ] && label="Qt's Wayland platform"
[ -n "$named" ] && label="$label, named by the user"
shot() { outer import -window root "$shots/$compositor-$prefix$1.png"; }
# Mutter follows relative pointer motion only: into the corner, then onto the place.
point() {
    outer xdotool mousemove_relative -- -$((2 * W)) -$((2 * H))
    sleep 0.1
    outer xdotool mousemove_relative -- "$1" "$2"
    sleep 0.3
}
# Colours in a region of a step's screenshot: WxH+X+Y.
colours() { convert "$shots/$compositor-$prefix$1.png" -crop "$2" +repage -format %c histogram:info:-; }
# The diagram is in front on the left of the screen: its ground is black,
# the main window's plot white, and its points are yellow.
diagram_shows() {
    c=$(colours "$1" 500x400+20+60)
    black=$(echo "$c" | awk '/#000000/ {sub(":", "", $1); print $1}')
    [ "${black:-0}" -gt 100000 ] && echo "$c" | grep -q '#FFFF00'
}
# Takes a step's screenshot until the check (a command given the step's
# name) holds, at most 10 s: a busy machine may draw late.
shot_until() {
    for _ in $(seq 1 20); do
        shot "$1"
        if "$2" "$1"; then
            # Once more when any opening or closing animation has ended.
            sleep 0.5
            shot "$1"
            return 0
        fi
        sleep 0.5
    done
    return 1
}
graph_shows() { colours "$1" 600x600+20+60 | grep -q '#0000FF'; }
diagram_hidden() { ! diagram_shows "$1"; }
# Waits up to 20 s for the program's window of this exact caption on
# Xwayland; prints its id. Mutter 48 draws title bars in frame windows of its
# own that carry the same caption: the program's window class tells them apart.
find_window() {
    for _ in $(seq 1 100); do
        for w in $(xdotool search $2 --name "^$1\$" 2>/dev/null || true); do
            xprop -id "$w" WM_CLASS 2>/dev/null | grep -q '= "io\.github\.tavron\.Tavron"' \
                && { echo "$w"; return 0; }
        done
        sleep 0.2
    done
    return 1
}
net_state() { xprop -id "$1" _NET_WM_STATE 2>/dev/null || true; }
# The window manager says it is maximized, both ways.
maximized() {
    s=$(net_state "$1")
    case "$s" in *MAXIMIZED_HORZ*) ;; *) return 1 ;; esac
    case "$s" in *MAXIMIZED_VERT*) ;; *) return 1 ;; esac
}
active() { xprop -root _NET_ACTIVE_WINDOW 2>/dev/null | awk '{print $NF}'; }
same_window() { [ $(($1)) -eq $(($2)) ]; }
# Waits up to 10 s for a shell condition.
wait_for() {
    for _ in $(seq 1 50); do
        eval "$1" && return 0
        sleep 0.2
    done
    return 1
}
# The place of the bifurcation button: the foot of the main window's settings
# column, in screen coordinates (xwininfo gives the client's place).
button_place() {
    X=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print $4}')
    Y=$(xwininfo -id "$1" | awk '/Absolute upper-left Y/ {print $4}')
    WIDTH=$(xwininfo -id "$1" | awk '/Width:/ {print $2}')
    echo "$((X + WIDTH - 100)) $((Y + 313))"
}

# In a part of the protocol's trace: a token asked with the serial of the
# last press before it (a button's, state 1, or a key's), the window
# activated with it, and no window made anew (a remap would make one).
activation_traced() {
    awk '
        function first(line) { sub(/^[^(]*\(/, "", line); sub(/[,)].*/, "", line); return line }
        /wl_pointer[#@][0-9]+\.button\(/ && /, 1\)/ { press = first($0) }
        /wl_keyboard[#@][0-9]+\.key\(/ && /, 1\)/ { press = first($0) }
        /xdg_activation_token_v1[#@][0-9]+\.set_serial\(/ { asked = first($0); of = press }
        /xdg_activation_v1[#@][0-9]+\.activate\(/ && asked != "" { activated = 1 }
        /get_toplevel\(/ { anew = 1 }
        END {
            if (asked == "") { print "no activation token was asked for"; exit 1 }
            if (asked != of) { print "the token was asked with serial " asked ", the press had " of; exit 1 }
            if (!activated) { print "the token was not used"; exit 1 }
            if (anew) { print "the window was made anew"; exit 1 }
            print "token for the press " of
        }' "$1"
}

[ "${XDG_SESSION_TYPE:-}" = wayland ] && [ -n "${WAYLAND_DISPLAY:-}" ] && [ -n "${DISPLAY:-}" ] \
    && [ -z "${QT_QPA_PLATFORM:-}" ] || fail "not a Wayland session's variables"
# The keyboard goes to the compositor's window.
mw=$(outer xwininfo -root -children | awk -v t="$outer_title" 'index($0, t) {print $1; exit}')
[ -n "$mw" ] && outer xdotool windowfocus "$mw" || fail "no $compositor window"

# 1. Start: the main window comes up maximized (on Xwayland, unless the
# user named Wayland).
if [ -n "$wayland" ]; then
    # The protocol's trace shows the serials of the presses and of the token.
    env ${named:+QT_QPA_PLATFORM=$named} WAYLAND_DEBUG=1 "$bin" >"$log" 2>&1 &
    app=$!
    if ! shot_until 1-start graph_shows; then
        grep -q 'platform plugin "wayland"' "$log" && { echo "SKIP: Qt has no Wayland platform plugin" >"$RESULT"; exit 0; }
        fail "1: no blue graph"
    fi
    grep -q 'get_toplevel(' "$log" || fail "1: no window on Wayland: Qt's Wayland platform was not taken"
    # The client's top: the first row of the plot's black frame.
    top=$(convert "$shots/$compositor-${prefix}1-start.png" -crop 1x200+200+0 +repage txt:- \
        | awk -F'[,:]' '/#000000/ {print $2; exit}')
    [ -n "$top" ] || fail "1: no plot frame"
    # The button is sought at the screen's right edge: a main window that is
    # not maximized fails at step 2.
    bx=$((W - 100))
    by=$((top + 313))
else
    env ${named:+QT_QPA_PLATFORM=$named} "$bin" >"$log" 2>&1 &
    app=$!
    main=$(find_window 'Нелинейное отображение' --onlyvisible) \
        || fail "no main window on Xwayland: the X platform was not chosen"
    wait_for 'maximized $main' || fail "main window not maximized: $(net_state "$main")"
    shot_until 1-start graph_shows || fail "1: no blue graph"
    set -- $(button_place "$main")
    bx=$1
    by=$2
fi

# 2. The button opens the bifurcation diagram, maximized and in front.
point "$bx" "$by"
outer xdotool click 1
if [ -z "$wayland" ]; then
    bif=$(find_window 'Бифуркационная диаграмма' --onlyvisible) || fail "2: the bifurcation window did not open"
    wait_for 'same_window "$(active)" "$bif"' || fail "2: the bifurcation window is not active"
    wait_for 'maximized $bif' || fail "2: the bifurcation window is not maximized: $(net_state "$bif")"
fi
shot_until 2-bifurc diagram_shows || fail "2: no yellow diagram"

# 3. Minimized by the compositor's own key (mutter: Super+H, KWin:
# Meta+PgDown). 4. The button once more: the window comes back, in front and
# active. On Wayland twice: the button clicked, then pressed with Space (it
# kept the keyboard's focus in the main window), whose token takes the key's
# serial. (Through Xwayland, KWin 5.27 passed no pointer motion on to the
# program after that.) $1: the steps' names' mark.
minimize_and_reopen() {
    outer xdotool key $minimize_key
    if [ -z "$wayland" ]; then
        wait_for 'case "$(net_state $bif)" in *HIDDEN*) true ;; *) false ;; esac' \
            || fail "3$1: not minimized: $(net_state "$bif")"
    fi
    shot_until "3$1-minimized" diagram_hidden || fail "3$1: the diagram still shows"

    mark=$(wc -l <"$log")
    if [ -z "$1" ]; then
        point "$bx" "$by"
        outer xdotool click 1
    else
        outer xdotool key space
    fi
    if [ -z "$wayland" ]; then
        wait_for 'case "$(net_state $bif)" in *HIDDEN*) false ;; *) true ;; esac' \
            || fail "4$1: still minimized: $(net_state "$bif")"
        wait_for 'same_window "$(active)" "$bif"' || fail "4$1: the bifurcation window is not active"
        maximized "$bif" || fail "4$1: the bifurcation window is no longer maximized: $(net_state "$bif")"
    fi
    back=1
    shot_until "4$1-reopened" diagram_shows || back=""
    if [ -n "$wayland" ]; then
        # What the program said to the compositor since the press, and the
        # press and key events it was told of.
        tail -n +"$((mark + 1))" "$log" >"$XDG_RUNTIME_DIR/step4"
        grep -E 'wl_pointer[#@][0-9]+\.button\(|wl_keyboard[#@][0-9]+\.key\(|xdg_activation' "$XDG_RUNTIME_DIR/step4" \
            >"$shots/$compositor-${prefix}activation$1.txt" || true
    fi
    [ -n "$back" ] || fail "4$1: the diagram is not in front"
    if [ -n "$wayland" ] && [ "${E2E_TOKENS:-0}" = 1 ]; then
        verdict=$(activation_traced "$XDG_RUNTIME_DIR/step4") || fail "4$1: $verdict"
    fi
}
minimize_and_reopen ""
[ -z "$wayland" ] || minimize_and_reopen b

# 5. A double click on the diagram hands A back and hides the window; the
# main window draws the map for the new A.
point 200 300
outer xdotool click --repeat 2 --delay 80 1
if [ -z "$wayland" ]; then
    wait_for '! xdotool search --onlyvisible --name "^Бифуркационная диаграмма\$" >/dev/null 2>&1' \
        || fail "5: the bifurcation window stayed"
fi
main_redrawn() {
    diagram_hidden "$1" && graph_shows "$1" && [ "$(convert "$shots/$compositor-${prefix}1-start.png" "$shots/$compositor-$prefix$1.png" \
        -crop 600x600+20+60 +repage -metric AE -compare -format %[distortion] info: 2>/dev/null || true)" != 0 ]
}
shot_until 5-handback main_redrawn || fail "5: the main window did not draw the map for the new A"

# 6. Alt+F4 closes the main window; the program ends with code 0.
point 300 10
outer xdotool click 1
outer xdotool key alt+F4
wait_for '! kill -0 $app 2>/dev/null' || fail "6: still running after its window was closed"
set +e
wait $app
rc=$?
set -e
app=""
sleep 1
shot 6-closed
[ $rc -eq 0 ] || fail "6: exit code $rc"
echo "PASS: in a nested $compositor ($label): opened, minimized, brought back in front, A handed back, closed with code 0 (screenshots in $shots)" >"$RESULT"
