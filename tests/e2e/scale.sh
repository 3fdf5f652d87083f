#!/bin/sh
# The real program at the scale factors a desktop sets through Xft.dpi: each
# logical pixel of the plot covers a whole square of device pixels, so the
# one-pixel lines come out even (125 % is drawn as 100 %, 150 % as 200 %, 300 %
# at 3), and the controls look as they do at that whole factor.
# Usage: scale.sh path/to/tavron folder-for-screenshots
# Run under an X server started with -noreset, so that the resource set here
# outlives the client that sets it.
set -eu
. "$(dirname "$0")/lib.sh"
bin=$1
shots=$2
log=$(mktemp)
app=""
wm=""
trap '[ -z "$app" ] || kill $app 2>/dev/null || true; [ -z "$wm" ] || kill $wm 2>/dev/null || true; rm -f "$log"' EXIT


openbox >/dev/null 2>&1 &
wm=$!
sleep 1

# check DPI FACTOR: starts the program at Xft.dpi DPI and checks its plot
# against a grid of FACTOR x FACTOR device pixels.
check() {
    dpi=$1
    f=$2
    # What xrdb would write: Qt reads Xft.dpi from this root-window resource.
    xprop -root -format RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$dpi"
    "$bin" >"$log" 2>&1 &
    app=$!
    wid=$(main_window $app) || fail "no main window at Xft.dpi $dpi"
    for _ in $(seq 1 50); do
        state=$(xprop -id "$wid" _NET_WM_STATE 2>/dev/null || true)
        case "$state" in *MAXIMIZED_VERT*) break ;; esac
        sleep 0.2
    done

    # The picture has settled when the graph is drawn and two captures a
    # moment apart agree left of the settings column, where no caret blinks
    # (captures half a blink apart would never agree there).
    shot=$shots/e2e-scale-$dpi.png
    prev=$shots/e2e-scale-$dpi-prev.png
    cur=$shots/e2e-scale-$dpi-cur.png
    settled=""
    for _ in $(seq 1 50); do
        sleep 0.3
        import -window "$wid" "$shot"
        convert "$shot" -crop "$(($(identify -format %w "$shot") - 200 * f))x$(identify -format %h "$shot")+0+0" \
            +repage "$cur"
        if [ -e "$prev" ] && convert "$shot" -format %c histogram:info:- | grep -q '#0000FF' &&
            [ "$(pixels_differ "$prev" "$cur")" = "0" ]; then
            settled=yes
            break
        fi
        cp "$cur" "$prev"
    done
    rm -f "$prev" "$cur"
    [ -n "$settled" ] || fail "Xft.dpi $dpi: the picture did not settle"
    w=$(identify -format %w "$shot")
    h=$(identify -format %h "$shot")
    # The plot: the client area left of the 200-pixel settings column and
    # above the 100-pixel strip, cut to whole logical pixels.
    pw=$(((w - 200 * f) / f * f))
    ph=$(((h - 100 * f) / f * f))
    plot=$shots/e2e-scale-$dpi-plot.png
    convert "$shot" -crop "${pw}x${ph}+0+0" +repage "$plot"
    convert "$plot" -sample "$((pw / f))x$((ph / f))!" -sample "${pw}x${ph}!" "$shots/e2e-scale-$dpi-grid.png"
    off=$(pixels_differ "$plot" "$shots/e2e-scale-$dpi-grid.png")
    [ "$off" = "0" ] || fail "Xft.dpi $dpi: $off device pixels of the plot break the ${f}x$f grid"

    # The y axis is one logical pixel wide: f device pixels of green on a row
    # below the arrow head.
    green=$(convert "$plot" -crop "${pw}x1+0+$((60 * f))" +repage txt:- | grep -c '#008000' || true)
    [ "$green" = "$f" ] || fail "Xft.dpi $dpi: the y axis is $green device pixels wide, not $f"
    # The plot ends where the settings column of 200 logical pixels begins,
    # with its frame line f device pixels wide.
    edge=$(convert "$shot" -crop "$((f + 1))x1+$((w - 200 * f - f - 1))+$((60 * f))" +repage txt:- |
        grep -c '#000000' || true)
    [ "$edge" = "$f" ] || fail "Xft.dpi $dpi: the plot's right frame is $edge device pixels wide at $((w - 200 * f)), not $f"
    # The settings column as a whole: the same picture at every Xft.dpi that
    # rounds to the same factor, so no check mark or frame grows out of its box.
    # The caret blinks in the focused edit box, so a difference may be only
    # its phase: capture again for two seconds before calling it real.
    column=$shots/e2e-scale-column-$f.png
    convert "$shot" -gravity NorthEast -crop "$((200 * f))x$((300 * f))+0+0" +repage "$shots/e2e-scale-$dpi-column.png"
    if [ -e "$column" ]; then
        for _ in $(seq 1 8); do
            diff=$(pixels_differ "$column" "$shots/e2e-scale-$dpi-column.png")
            [ "$diff" = "0" ] && break
            sleep 0.25
            import -window "$wid" "$shot"
            convert "$shot" -gravity NorthEast -crop "$((200 * f))x$((300 * f))+0+0" +repage "$shots/e2e-scale-$dpi-column.png"
        done
        [ "$diff" = "0" ] || fail "Xft.dpi $dpi: the settings column differs in $diff device pixels from the one at factor $f"
    else
        cp "$shots/e2e-scale-$dpi-column.png" "$column"
    fi
    rm -f "$plot" "$shots/e2e-scale-$dpi-grid.png" "$shots/e2e-scale-$dpi-column.png"
    echo "Xft.dpi $dpi: factor $f, plot ${pw}x$ph device pixels on the grid"

    kill $app
    wait $app 2>/dev/null || true
    app=""
    for _ in $(seq 1 50); do
        xdotool search --name '^Нелинейное отображение$' >/dev/null 2>&1 || break
        sleep 0.1
    done
}

rm -f "$shots"/e2e-scale-column-*.png
check 96 1
check 120 1
check 144 2
check 192 2
check 288 3
rm -f "$shots"/e2e-scale-column-*.png
echo "PASS"
