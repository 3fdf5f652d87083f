#!/bin/sh
# No white before the picture: while a slow sweep draws, the screen shows the
# bifurcation box black, never white, wherever the diagram's black ground
# will be. With 32767 points a column and as many skipped steps, the sweep
# takes about a second; the screen is photographed again and again (the root
# window, as the X server shows it) from the moment the window has its new
# place until the new diagram's yellow appears, in three cases:
#   resize   the window resized in one step from 900 x 600 to 1500 x 940;
#   restore  the window minimized and brought back by the main window's
#            button (it may show its last picture at once);
#   open     the window hidden and opened again (it is mapped once the
#            sweep of its opening is done).
# Any white pixel inside the box, in any picture, fails. The picture with the
# most of the box still undrawn is kept for each case:
# e2e-nowhite-<case>.png.
# Usage: nowhite.sh path/to/tavron folder-for-screenshots (on a screen of at
# least 1600 x 1000)
set -eu
. "$(dirname "$0")/lib.sh"
bin=$1
shots=$2
log=$(mktemp)
wmrc=$(mktemp)
tmp=$(mktemp -d)
wm="" app=""
trap 'kill $wm 2>/dev/null || true; kill $app 2>/dev/null || true; rm -rf "$log" "$wmrc" "$tmp"' EXIT

# The stock window manager settings, a key to restore the active window, and
# no animation of minimizing.
openbox_settings "$wmrc" still
start_session "$wmrc" "$bin"
wid=$(main_window $app) || fail "no main window"
sleep 1

# A window's client area: "X Y WIDTH HEIGHT MAPSTATE".
place() {
    xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4}
        /Width:/ {w=$2} /Height:/ {h=$2} /Map State:/ {m=$3} END {print x, y, w, h, m}'
}
set -- $(place "$wid")
MX=$1 MY=$2 MW=$3
open_diagram() { xdotool mousemove $((MX + MW - 100)) $((MY + 313)) click 1; }
visible_diagram() { xdotool search --onlyvisible --name '^Бифуркационная диаграмма$' 2>/dev/null | head -n 1 || true; }
diagram_shown() { [ -n "$(visible_diagram)" ]; }
diagram_hidden() { [ -z "$(visible_diagram)" ]; }
# Waits up to 10 s for a command to succeed.
until_true() {
    for _ in $(seq 1 50); do
        "$@" && return 0
        sleep 0.2
    done
    return 1
}
has_place() { [ "$(place "$1" | cut -d' ' -f3-5)" = "$2" ]; }
# The same, polled every 10 ms for up to 10 s: the pictures must begin as
# soon as the window has its new place.
at_place() {
    for _ in $(seq 1 1000); do
        has_place "$1" "$2" && return 0
        sleep 0.01
    done
    return 1
}

open_diagram
until_true diagram_shown || fail "the bifurcation window did not open"
bif=$(visible_diagram)
sleep 1.5
# Out of its maximized state (the restore key, as the user would), then 900 x 600.
for _ in 1 2 3 4 5; do
    timeout 5 xdotool windowactivate --sync "$bif" >/dev/null 2>&1 || true
    xdotool key --clearmodifiers "$restore_key"
    until_true sh -c "xprop -id $bif _NET_WM_STATE | grep -qv MAXIMIZED" && break
done
xdotool windowsize "$bif" 900 600
until_true has_place "$bif" "900 600 IsViewable" || fail "the diagram window is $(place "$bif"), not 900 x 600"
sleep 1

# Both counts at 32767, typed into their boxes in the settings column at the
# window's right edge: "Пропускать на каждой итерации" and "Отображать точек".
set -- $(place "$bif")
for at in 141 277; do
    xdotool mousemove $(($1 + $3 - 80)) $(($2 + at)) click 1
    sleep 0.3
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 50 32767
    sleep 0.3
done

# Photographs the screen until the diagram's yellow shows in the box of the
# window at its place ("X Y W H") right of the old width, at most 10 s, and
# checks every picture; leaves their number in $pictures.
watch() {
    name=$1
    set -- $2
    # The box: all but the 133 columns of the settings at the right, less a
    # margin of 2 for the window's edge.
    box="$(($3 - 137))x$(($4 - 4))+$(($1 + 2))+$(($2 + 2))"
    # Its columns right of the old width: yellow there is the new picture's
    # (the old one may stay at the top left until then).
    new="$(($3 - 137 - 900))x$(($4 - 4))+$(($1 + 900))+$(($2 + 2))"
    rm -f "$tmp"/shot-*.miff
    n=0
    start=$(date +%s%N)
    while :; do
        n=$((n + 1))
        import -window root "$tmp/shot-$n.miff"
        convert "$tmp/shot-$n.miff" -crop "$box" +repage -depth 8 -format %c histogram:info:- >"$tmp/colours-$n"
        convert "$tmp/shot-$n.miff" -crop "$new" +repage -depth 8 -format %c histogram:info:- >"$tmp/new-$n"
        grep -q '#FFFF00' "$tmp/new-$n" && break
        [ $(($(date +%s%N) - start)) -gt 10000000000 ] && break
    done
    elapsed=$((($(date +%s%N) - start) / 1000000))
    if ! grep -q '#FFFF00' "$tmp/new-$n"; then
        convert "$tmp/shot-$n.miff" "$shots/e2e-nowhite-$name.png"
        fail "$name: no yellow diagram in the box within 10 s ($shots/e2e-nowhite-$name.png)"
    fi
    pictures=$n
    worst=1 worst_white=-1
    for k in $(seq 1 $n); do
        white=$(awk '/#FFFFFF/ {sub(":", "", $1); print $1}' "$tmp/colours-$k")
        white=${white:-0}
        if [ "$white" -gt "$worst_white" ]; then
            worst=$k worst_white=$white
        fi
    done
    # The one with the most white, or else the first (the box undrawn).
    [ "$worst_white" -gt 0 ] || worst=1
    convert "$tmp/shot-$worst.miff" "$shots/e2e-nowhite-$name.png"
    [ "$worst_white" -eq 0 ] ||
        fail "$name: $worst_white white pixels in the box in picture $worst of $n ($elapsed ms; $shots/e2e-nowhite-$name.png)"
    echo "$name: $n pictures in $elapsed ms, no white in the box"
}

# Resized in one step: the sweep of the new size draws on a black box. The
# first picture must come before the sweep's end, or it tells nothing: up to
# three tries.
for try in 1 2 3; do
    if [ "$try" -gt 1 ]; then
        xdotool windowsize "$bif" 900 600
        until_true has_place "$bif" "900 600 IsViewable" || fail "the diagram window did not shrink back"
        sleep 1.5
    fi
    xdotool windowsize "$bif" 1500 940
    at_place "$bif" "1500 940 IsViewable" || fail "the diagram window did not grow: $(place "$bif")"
    watch resize "$(place "$bif")"
    [ "$pictures" -ge 2 ] && break
    echo "resize: the sweep was over by the first picture (try $try)"
done
[ "$pictures" -ge 2 ] || fail "resize: the sweep was over by the first picture in three tries: is it the slow one?"
sleep 0.5

# Minimized, then brought back by the main window's button.
xdotool windowminimize "$bif"
until_true sh -c "xwininfo -id $bif | grep -q IsUnMapped" || fail "the diagram window was not minimized"
sleep 0.5
open_diagram
at_place "$bif" "1500 940 IsViewable" || fail "the diagram window did not come back: $(place "$bif")"
watch restore "$(place "$bif")"
sleep 0.5

# Hidden by a double click in the box (A goes back to the main window), then
# opened again: it keeps its size.
set -- $(place "$bif")
xdotool mousemove $(($1 + 300)) $(($2 + 300)) click --repeat 2 --delay 80 1
until_true diagram_hidden || fail "the double click did not hide the diagram window"
sleep 0.5
open_diagram
until_true diagram_shown || fail "the diagram window did not open again"
bif=$(visible_diagram)
watch open "$(place "$bif")"

echo "PASS: resized, restored and opened again, the box showed no white before its picture (screenshots in $shots)"
