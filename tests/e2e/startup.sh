#!/bin/sh
# The real program on a real X server: it opens its maximized main window with
# the exact caption, draws the plot, and ends with exit code 0 when closed.
# Usage: startup.sh path/to/tavron screenshot.png
set -eu
bin=$1
shot=$2
log=$(mktemp)
trap 'kill $wm 2>/dev/null || true; kill $app 2>/dev/null || true; rm -f "$log"' EXIT

fail() { echo "FAIL: $*"; cat "$log"; exit 1; }

openbox >/dev/null 2>&1 &
wm=$!
sleep 1
"$bin" >"$log" 2>&1 &
app=$!

# Wait for the window by its caption, at most 20 s.
wid=""
for _ in $(seq 1 100); do
    wid=$(xdotool search --name '^Нелинейное отображение$' 2>/dev/null | head -n 1 || true)
    [ -n "$wid" ] && break
    kill -0 $app 2>/dev/null || fail "the program ended before showing its window"
    sleep 0.2
done
[ -n "$wid" ] || fail "no window captioned 'Нелинейное отображение'"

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

# Close it as a user does; the program must end by itself with code 0.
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
echo "PASS: caption, maximized, plot drawn ($shot), exit code 0"
