#!/bin/sh
# The real program on a real X server: it opens its maximized main window with
# the exact caption, draws the plot, and ends with exit code 0 when closed.
# Then a right-button drag moves the plot's edges, and the button opens the
# bifurcation diagram; closed and opened again it is maximized, and restoring
# it gives its design size. Restored and shrunk in one step, the main window
# shows its settings panel beside the scroll bar.
# Usage: startup.sh path/to/tavron folder-for-screenshots
set -eu
. "$(dirname "$0")/lib.sh"
bin=$1
shots=$2
shot=$shots/e2e-startup.png
log=$(mktemp)
wmrc=$(mktemp)
wm="" app=""
trap 'kill $wm 2>/dev/null || true; kill $app 2>/dev/null || true; rm -f "$log" "$wmrc"' EXIT


# The stock window manager settings, and a key to restore the active window.
openbox_settings "$wmrc"
start_session "$wmrc" "$bin"

# Wait for the window by its caption, at most 20 s.
wid=$(main_window $app) || fail "no main window"

name=$(xdotool getwindowname "$wid")
[ "$name" = "Нелинейное отображение" ] || fail "caption is '$name'"

# Maximized, as the window manager sees it.
for _ in $(seq 1 50); do
    state=$(xprop -id "$wid" _NET_WM_STATE 2>/dev/null || true)
    case "$state" in *MAXIMIZED_VERT*MAXIMIZED_HORZ*|*MAXIMIZED_HORZ*MAXIMIZED_VERT*) break ;; esac
    sleep 0.2
done
case "$state" in *MAXIMIZED_VERT*) ;; *) fail "not maximized: $state" ;; esac

# Let the first picture settle, then look at it.
sleep 1.5
import -window root "$shot"
# The plot's ground is white, its frame black, the graph blue, the axes green.
colours=$(convert "$shot" -crop 1060x660+10+30 +repage -format %c histogram:info:- )
echo "$colours" | grep -q '#FFFFFF' || fail "no white plot ground"
echo "$colours" | grep -q '#0000FF' || fail "no blue graph"
echo "$colours" | grep -q '#008000' || fail "no green axes"

# The column of the green y axis on one row of the plot.
axis_column() {
    convert "$1" -crop 1000x1+0+120 +repage txt:- | grep -m1 '#008000' | cut -d, -f1
}
before=$(axis_column "$shot")
[ -n "$before" ] || fail "no y axis on row 120"

# Drag with the right button from the upper left quarter: the picture follows.
# xwininfo, not xdotool, for the client's place: xdotool counts the title bar twice.
X=$(xwininfo -id "$wid" | awk '/Absolute upper-left X/ {print $4}')
Y=$(xwininfo -id "$wid" | awk '/Absolute upper-left Y/ {print $4}')
WIDTH=$(xwininfo -id "$wid" | awk '/Width:/ {print $2}')
xdotool mousemove $((X + 300)) $((Y + 200)) mousedown 3
for i in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove $((X + 300 + 20 * i)) $((Y + 200 + 10 * i))
    sleep 0.05
done
xdotool mouseup 3
sleep 1
import -window root "$shots/e2e-drag.png"
after=$(axis_column "$shots/e2e-drag.png")
[ -n "$after" ] && [ "$after" -gt "$before" ] || fail "the drag did not move the y axis ($before -> $after)"

# The button at the foot of the settings column opens the diagram window.
xdotool mousemove $((X + WIDTH - 100)) $((Y + 313)) click 1
bif=""
for _ in $(seq 1 50); do
    bif=$(xdotool search --onlyvisible --name '^Бифуркационная диаграмма$' 2>/dev/null | head -n 1 || true)
    [ -n "$bif" ] && break
    sleep 0.2
done
[ -n "$bif" ] || fail "the bifurcation window did not open"
sleep 1.5
import -window root "$shots/e2e-bifurc.png"
convert "$shots/e2e-bifurc.png" -crop 1000x700+10+30 +repage -format %c histogram:info:- | grep -q '#FFFF00' \
    || fail "no yellow diagram"

# The client size of a window, as "WIDTHxHEIGHT".
size_of() {
    xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'
}
# Waits until a window has a size, at most 10 s.
wait_size() {
    for _ in $(seq 1 50); do
        [ "$(size_of "$1")" = "$2" ] && return 0
        sleep 0.2
    done
    return 1
}
maximized() {
    case "$(xprop -id "$1" _NET_WM_STATE 2>/dev/null)" in
    *MAXIMIZED_VERT*MAXIMIZED_HORZ* | *MAXIMIZED_HORZ*MAXIMIZED_VERT*) return 0 ;;
    esac
    return 1
}
visible_diagram() { xdotool search --onlyvisible --name '^Бифуркационная диаграмма$' 2>/dev/null | head -n 1 || true; }
# Presses a window manager key on a window once it is the active one, again
# if nothing came of it in 2 s (a key can be lost on a loaded machine); the
# condition is a command that tells whether it took effect.
wm_key() {
    win=$1 key=$2
    shift 2
    for _ in 1 2 3 4 5; do
        "$@" && return 0
        timeout 5 xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
        [ "$(xdotool getactivewindow 2>/dev/null)" = "$win" ] && xdotool key --clearmodifiers "$key"
        for _ in $(seq 1 10); do
            "$@" && return 0
            sleep 0.2
        done
    done
    return 1
}
diagram_hidden() { [ -z "$(visible_diagram)" ]; }
has_size() { [ "$(size_of "$1")" = "$2" ]; }

# Closed by its close box, the diagram window hides; the button opens it
# again, maximized, and restoring it gives the design size (632 x 426).
wm_key "$bif" alt+F4 diagram_hidden || fail "the close box did not hide the diagram window"
sleep 0.5
xdotool mousemove $((X + WIDTH - 100)) $((Y + 313)) click 1
bif=""
for _ in $(seq 1 50); do
    bif=$(visible_diagram)
    [ -n "$bif" ] && maximized "$bif" && break
    sleep 0.2
done
[ -n "$bif" ] || fail "the bifurcation window did not open again"
maximized "$bif" || fail "opened again, the diagram window is not maximized"
sleep 1
wm_key "$bif" "$restore_key" has_size "$bif" 632x426 ||
    fail "restored after reopening, the diagram window is $(size_of "$bif"), not 632x426"
sleep 1
import -window root "$shots/e2e-bifurc-restored.png"

# The main window restored (640 x 433) and then shrunk in one step to a
# height whose scroll box (height less 102) is below the panel's 322.
wm_key "$wid" "$restore_key" has_size "$wid" 640x433 || fail "the main window restored to $(size_of "$wid"), not 640x433"
xdotool windowsize "$wid" 640 380
wait_size "$wid" 640x380 || fail "the main window did not shrink: $(size_of "$wid")"
sleep 1
import -window root "$shots/e2e-shrunk.png"
MX=$(xwininfo -id "$wid" | awk '/Absolute upper-left X/ {print $4}')
MY=$(xwininfo -id "$wid" | awk '/Absolute upper-left Y/ {print $4}')
convert "$shots/e2e-shrunk.png" -crop 200x280+$((MX + 440))+"$MY" +repage "$shots/e2e-shrunk-panel.png"
# With the panel's left edge at 0 the bold caption of the first group box
# begins in the column next to the bevel; at 6 those columns are bare.
darkest=$(convert "$shots/e2e-shrunk-panel.png" -crop 5x14+1+16 +repage -colorspace gray \
    -format '%[fx:round(minima.r*255)]' info:)
[ "$darkest" -lt 100 ] || fail "shrunk in one step, the settings panel is not at the left edge (darkest $darkest)"

# Close the main window as a user does, the diagram still open: the program
# must end by itself with code 0.
xdotool windowactivate --sync "$wid" key --clearmodifiers alt+F4 || true
for _ in $(seq 1 50); do
    kill -0 $app 2>/dev/null || break
    sleep 0.2
done
kill -0 $app 2>/dev/null && fail "still running after its window was closed"
set +e
wait $app
rc=$?
set -e
[ $rc -eq 0 ] || fail "exit code $rc"
echo "PASS: caption, maximized, plot drawn, dragged, diagram opened, closed, reopened and restored to 632x426, main window shrunk (screenshots in $shots), exit code 0"
