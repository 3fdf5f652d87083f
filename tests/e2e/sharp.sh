#!/bin/sh
# The real program at a fractional display scale in a nested Wayland
# compositor, read at the screen's own pixels: the plot's one-pixel lines (the
# two green axes, the plot's black foot, the strip's yellow line) must each be
# at least one solid row or column of their colour, within 40 per channel,
# where a blurred window smears them into pale rows; then the bifurcation
# window opens, is minimized and, opened again, must come back in front.
#   E2E_COMPOSITOR  mutter (GNOME's, fractional scaling on; the default) or
#                   kwin (Plasma's)
#   E2E_SCALE       the display's scale, 1.5 by default
#   E2E_PLATFORM    Qt's platform for the program (wayland or xcb); unset,
#                   the program is started as a desktop starts it
# A nested mutter shows its monitor in its window at the logical size, scaled
# down: its screen is read through its screen cast (screencast.py). KWin's X11
# window shows the screen's pixels as they are. Screenshots:
# sharp-<compositor>[-<platform>]-<step>.png; exit code 77 (skipped) when Qt
# has no Wayland platform plugin.
# Usage: [E2E_...=...] sharp.sh path/to/tavron folder-for-screenshots
# Needs xvfb-run, dbus, xdotool, imagemagick, and mutter, xwayland, pipewire,
# wireplumber, gst-launch-1.0 (with pipewiresrc and pngenc) and python3-gi, or
# kwin_wayland and kscreen-doctor.
set -eu
self=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
. "$(dirname "$self")/session.sh"
compositor=${E2E_COMPOSITOR:-mutter}
scale=${E2E_SCALE:-1.5}
# The screen in logical pixels, and in the device pixels of the scale.
W=1024
H=768
DW=$(awk -v s="$scale" -v w=$W 'BEGIN {printf "%d", w * s + 0.5}')
DH=$(awk -v s="$scale" -v h=$H 'BEGIN {printf "%d", h * s + 0.5}')

case "${1:-}" in
compositor)
    # Inside Xvfb: the compositor in a session bus of its own, running this
    # script once more as the session's one client, with a runtime folder of
    # its own.
    shift
    session_begin
    case $compositor in
    mutter)
        MUTTER_DEBUG_DUMMY_MODE_SPECS=${DW}x$DH MUTTER_DEBUG_DUMMY_MONITOR_SCALES=$scale \
            MUTTER_DEBUG_EXPERIMENTAL_FEATURES=scale-monitor-framebuffer \
            dbus-run-session -- mutter --nested --wayland -- sh "$self" session "$@" \
            >"$XDG_RUNTIME_DIR/compositor.log" 2>&1 || true
        ;;
    kwin)
        # KWin hands DISPLAY (its Xwayland) to its session's command alone.
        dbus-run-session -- kwin_wayland --x11-display "$DISPLAY" --width "$DW" --height "$DH" --xwayland \
            --socket tavron-e2e --exit-with-session "sh $self session $*" \
            >"$XDG_RUNTIME_DIR/compositor.log" 2>&1 || true
        ;;
    esac
    session_end "the compositor" "$XDG_RUNTIME_DIR/compositor.log"
    ;;
session)
    shift
    ;;
*)
    [ $# -eq 2 ] || { echo "usage: $0 path/to/tavron folder-for-screenshots"; exit 2; }
    case $compositor in mutter | kwin) ;; *) echo "E2E_COMPOSITOR is mutter or kwin"; exit 2 ;; esac
    # Mutter 50 runs only on a display of its own or headless: its screen at
    # a fractional scale cannot be nested here (mutter.sh shows it through
    # its development kit's viewer, at 1).
    if [ "$compositor" = mutter ] && ! mutter --help 2>&1 | grep -q -- '--nested'; then
        echo "SKIP: mutter $(mutter --version 2>/dev/null | awk '{print $NF; exit}') has no nested mode"
        exit 77
    fi
    bin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
    mkdir -p "$2"
    shots=$(cd "$2" && pwd)
    # Mutter's window is the logical size, KWin's the device size.
    exec xvfb-run -a -s "-screen 0 ${DW}x${DH}x24" sh "$self" compositor "$bin" "$shots"
    ;;
esac

# ---- The session: WAYLAND_DISPLAY is the compositor's. ----
bin=$1
shots=$2
log="$XDG_RUNTIME_DIR/tavron.log"
app=""
helpers=""
trap 'for p in $app $helpers; do kill $p 2>/dev/null || true; done' EXIT

fail() {
    { echo "FAIL ($compositor at $scale, ${E2E_PLATFORM:-the program's platform}): $*"
      echo "--- the program's output:"; cat "$log" 2>/dev/null || true; } >"$RESULT"
    exit 1
}
outer() { DISPLAY="$OUTER_DISPLAY" XAUTHORITY="$OUTER_XAUTHORITY" "$@"; }
name=sharp-$compositor${E2E_PLATFORM:+-$E2E_PLATFORM}
# The outer X server's pixels per logical pixel, for input and for the
# screenshots of the steps.
case $compositor in
mutter) k=1 ;;
kwin) k=$scale ;;
esac
px() { awk -v v="$1" -v k="$k" 'BEGIN {printf "%d", v * k + 0.5}'; }

case $compositor in
mutter)
    # PipeWire, then its session manager once PipeWire listens, which links
    # the cast's stream to its reader.
    pipewire >"$XDG_RUNTIME_DIR/pipewire.log" 2>&1 &
    helpers="$helpers $!"
    for _ in $(seq 1 100); do
        [ -S "$XDG_RUNTIME_DIR/pipewire-0" ] && break
        sleep 0.1
    done
    wireplumber >"$XDG_RUNTIME_DIR/wireplumber.log" 2>&1 &
    helpers="$helpers $!"
    for _ in $(seq 1 100); do
        pw-cli ls Client 2>/dev/null | grep -q '"WirePlumber"' && break
        sleep 0.1
    done
    # Debian's python3-gi serves the system's Python, which a PATH may hide.
    py=""
    for p in /usr/bin/python3 python3; do
        "$p" -c 'import gi' 2>/dev/null && { py=$p; break; }
    done
    [ -n "$py" ] || fail "no Python with its GObject bindings (python3-gi)"
    # The screen as a user of that scale sees it: mutter's monitor itself.
    read_screen() {
        for _ in 1 2 3; do
            "$py" "$(dirname "$self")/screencast.py" "$1" 2>"$XDG_RUNTIME_DIR/screencast.log" && return 0
            sleep 1
        done
        fail "no frame from mutter's screen cast: $(cat "$XDG_RUNTIME_DIR/screencast.log")
--- PipeWire's log: $(tail -n 5 "$XDG_RUNTIME_DIR/pipewire.log")
--- WirePlumber's log: $(tail -n 5 "$XDG_RUNTIME_DIR/wireplumber.log")"
    }
    ;;
kwin)
    # The output's scale, as Plasma's display settings set it.
    out=$(kscreen-doctor -o 2>/dev/null | sed 's/\x1b\[[0-9;]*m//g' | awk '$1 == "Output:" {print $3; exit}')
    [ -n "$out" ] || fail "kscreen-doctor names no output"
    kscreen-doctor "output.$out.scale.$scale" >"$XDG_RUNTIME_DIR/kscreen.log" 2>&1 ||
        fail "kscreen-doctor could not set the scale: $(cat "$XDG_RUNTIME_DIR/kscreen.log")"
    kscreen-doctor -o 2>/dev/null | sed 's/\x1b\[[0-9;]*m//g' | grep -q "Scale: $scale\$" ||
        fail "KWin did not take the scale $scale: $(kscreen-doctor -o 2>&1 | sed 's/\x1b\[[0-9;]*m//g')"
    read_screen() { outer import -window root "$1"; }
    ;;
esac

shot() { outer import -window root "$shots/$name-$1.png"; }
# Pixels of the region WxH+X+Y of an image whose colour passes the awk
# condition on r, g, b.
count() {
    convert "$1" -alpha off -crop "$2" +repage -depth 8 -format %c histogram:info:- |
        awk "{gsub(/[:(),]/, \" \"); r = \$2; g = \$3; b = \$4; if ($3) n += \$1} END {print n + 0}"
}
# The pixels of the line (a column WxH+X+Y of one pixel, or a row) as r g b.
pixels() {
    convert "$1" -alpha off -crop "$2" +repage -depth 8 txt:- |
        awk '!/^#/ {gsub(/[:(),]/, " "); print $3, $4, $5}'
}
# In the logical region WxH+X+Y of a step's screenshot, as the outer X
# server shows it.
region() { echo "$(px "$1")x$(px "$2")+$(px "$3")+$(px "$4")"; }
# The diagram is in front on the left: its ground black, its points yellow
# (blended, where the compositor scaled them down).
diagram_shows() {
    f="$shots/$name-$1.png"
    [ "$(count "$f" "$(region 500 400 20 60)" 'r < 40 && g < 40 && b < 40')" -gt "$(px "$(px 100000)")" ] &&
        [ "$(count "$f" "$(region 500 400 20 60)" 'r > 120 && g > 120 && b < 60')" -gt 0 ]
}
diagram_hidden() { ! diagram_shows "$1"; }
graph_shows() { [ "$(count "$shots/$name-$1.png" "$(region 600 600 20 60)" 'b > 200 && r < 80 && g < 80')" -gt 0 ]; }
# Takes a step's screenshot until the check holds, at most 10 s.
shot_until() {
    for _ in $(seq 1 20); do
        shot "$1"
        if "$2" "$1"; then
            sleep 0.5
            shot "$1"
            return 0
        fi
        sleep 0.5
    done
    return 1
}
# Relative motion (mutter follows no other): into the corner, then onto the
# place, given in the screen's device pixels.
point() {
    outer xdotool mousemove_relative -- -$((4 * DW)) -$((4 * DH))
    sleep 0.1
    outer xdotool mousemove_relative -- "$(px "$(awk -v v="$1" -v s="$scale" 'BEGIN {print v / s}')")" \
        "$(px "$(awk -v v="$2" -v s="$scale" 'BEGIN {print v / s}')")"
    sleep 0.3
}

# The keyboard goes to the compositor's window.
cw=$(outer xwininfo -root -children | awk '/"(mutter|KDE Wayland Compositor)/ {print $1; exit}')
[ -n "$cw" ] && outer xdotool windowfocus "$cw" || fail "no window of the compositor"
# A mutter that took the scale shows its monitor at the logical size; one
# without fractional scaling (mutter 43 nested) at the mode's.
if [ $compositor = mutter ] && [ "$(outer xwininfo -id "$cw" | awk '/Width:/ {print $2}')" != $W ]; then
    echo "SKIP: this mutter shows no fractional scale when nested" >"$RESULT"
    exit 0
fi

# 1. Start: the main window draws its graph.
if [ -n "${E2E_PLATFORM:-}" ]; then
    QT_QPA_PLATFORM=$E2E_PLATFORM "$bin" >"$log" 2>&1 &
else
    "$bin" >"$log" 2>&1 &
fi
app=$!
if ! shot_until 1-start graph_shows; then
    grep -q 'platform plugin "wayland"' "$log" && { echo "SKIP: Qt has no Wayland platform plugin" >"$RESULT"; exit 0; }
    fail "1: no blue graph"
fi
sleep 1

# 2. The plot's lines at the screen's pixels.
screen="$shots/$name-2-screen.png"
read_screen "$screen"
[ "$(identify -format %wx%h "$screen")" = "${DW}x$DH" ] ||
    fail "2: the screen read is $(identify -format %wx%h "$screen"), not ${DW}x$DH"
# A line's pixels as the colours they are, and whether one is solid: within
# 40 per channel of the colour $3 $4 $5; $6 says which pixels belong to the
# line: green, dark or yellow ones.
line() {
    pixels "$screen" "$2" >"$XDG_RUNTIME_DIR/line"
    awk -v what="$1" -v R="$3" -v G="$4" -v B="$5" -v cond="$6" '
        function hex(r, g, b) { return sprintf("#%02X%02X%02X", r, g, b) }
        function d(a, b) { return a > b ? a - b : b - a }
        { r = $1; g = $2; b = $3
          if (cond == "green") near = g > r + 30 && g > b + 30
          else if (cond == "dark") near = r + g + b < 690 && b > r - 40
          else near = b < r - 40 && b < g - 40
          if (!near) { if (seen) exit; next }
          seen = 1; list = list " " hex(r, g, b)
          if (d(r, R) <= 40 && d(g, G) <= 40 && d(b, B) <= 40) solid++ }
        END { printf "%s:%s (%d solid)\n", what, list, solid; exit !(solid > 0) }' "$XDG_RUNTIME_DIR/line"
}
reads="$XDG_RUNTIME_DIR/reads"
: >"$reads"
# The x axis, read down a column at 60 % of the width: the y axis lies left
# of it, the graph's branches too, the diagonal high above.
col=$((DW * 6 / 10))
pixels "$screen" "1x$DH+$col+0" | awk '{ if ($2 > $1 + 30 && $2 > $3 + 30) { print NR - 1; exit } }' >"$XDG_RUNTIME_DIR/axis"
ax=$(cat "$XDG_RUNTIME_DIR/axis")
[ -n "$ax" ] || fail "2: no x axis in column $col of the screen"
ok=1
from=$((ax - 2))
line "x axis, down column $col" "1x$((DH - from))+$col+$from" 0 128 0 green >>"$reads" || ok=""
# The y axis, read across a row 100 logical pixels below the x axis, in the
# left half.
row=$(awk -v a="$ax" -v s="$scale" 'BEGIN {printf "%d", a + 100 * s}')
pixels "$screen" "$((DW / 2))x1+0+$row" | awk '{ if ($2 > $1 + 30 && $2 > $3 + 30) { print NR - 1; exit } }' >"$XDG_RUNTIME_DIR/axis"
ay=$(cat "$XDG_RUNTIME_DIR/axis")
[ -n "$ay" ] || fail "2: no y axis in row $row of the screen"
line "y axis, across row $row" "$((DW / 2 - ay + 2))x1+$((ay - 2))+$row" 0 128 0 green >>"$reads" || ok=""
# Below the x axis in the same column: the plot's black foot, then the
# strip's yellow line.
pixels "$screen" "1x$((DH - ax - 3))+$col+$((ax + 3))" | awk -v f=$((ax + 3)) '
    { dark = $1 < 160 && $2 < 160 && $3 < 160; yellow = $1 > 150 && $2 > 150 && $3 < 120 }
    dark && !foot { foot = f + NR - 1 }
    foot && !dark && f + NR - 1 > foot + 2 && yellow && !strip { strip = f + NR - 1 }
    END { print foot + 0, strip + 0 }' >"$XDG_RUNTIME_DIR/below"
read foot strip <"$XDG_RUNTIME_DIR/below"
[ "$foot" -gt 0 ] || fail "2: no foot of the plot below the x axis in column $col"
line "plot's foot, down column $col" "1x$((DH - foot + 2))+$col+$((foot - 2))" 0 0 0 dark >>"$reads" || ok=""
[ "$strip" -gt 0 ] || fail "2: no yellow line in the strip in column $col"
line "strip's line, down column $col" "1x$((DH - strip + 2))+$col+$((strip - 2))" 255 255 0 yellow >>"$reads" || ok=""
[ -n "$ok" ] || fail "2: a one-pixel line of the plot is smeared on the screen ($screen):
$(cat "$reads")"

# 3. The button opens the bifurcation diagram in front. The program's own
# factor (the scale, or a whole one where it is rounded, or 1 where an X11
# window is not scaled) is the settings column's width in device pixels over
# its 200 logical pixels, to the nearest quarter: the column begins where the
# x axis ends. The button is found from the plot's top, the first black row
# left of the y axis.
end=$(pixels "$screen" "${DW}x1+0+$ax" | awk '$2 > $1 + 30 && $2 > $3 + 30 {last = NR - 1} END {print last + 0}')
f=$(awk -v w=$((DW - end - 1)) 'BEGIN {print int(w / 200 * 4 + 0.5) / 4}')
top=$(pixels "$screen" "1x$DH+$((ay - 10))+0" | awk '$1 + $2 + $3 < 120 {print NR - 1; exit}')
[ -n "$top" ] || fail "3: no top of the plot"
bx=$(awk -v w=$DW -v f="$f" 'BEGIN {printf "%d", w - 100 * f}')
by=$(awk -v t="$top" -v f="$f" 'BEGIN {printf "%d", t + 313 * f}')
point "$bx" "$by"
outer xdotool click 1
shot_until 3-bifurc diagram_shows || fail "3: no yellow diagram"

# 4. Minimized by the compositor's own key.
case $compositor in
mutter) outer xdotool key super+h ;;
kwin) outer xdotool key super+Next ;;
esac
shot_until 4-minimized diagram_hidden || fail "4: the diagram still shows"

# 5. The button once more: the window comes back in front.
point "$bx" "$by"
outer xdotool click 1
shot_until 5-reopened diagram_shows || fail "5: the diagram did not come back in front"

echo "PASS: in a nested $compositor at $scale (${E2E_PLATFORM:-the program's platform}): the plot's lines solid on the screen, the diagram brought back in front (screenshots in $shots)
$(cat "$reads")" >"$RESULT"
