#!/bin/sh
# The real program's main window as an X11 desktop sees it: the instance half
# of WM_CLASS is the desktop entry's StartupWMClass, the class half the
# program's name, and the window carries its icon.
# Usage: identity.sh path/to/tavron path/to/desktop-entry
set -eu
. "$(dirname "$0")/lib.sh"
bin=$1
entry=$2
log=$(mktemp)
app=""
trap '[ -n "$app" ] && kill $app 2>/dev/null; rm -f "$log"' EXIT

"$bin" >"$log" 2>&1 &
app=$!
wid=$(main_window $app) || fail "no main window"

wmclass=$(grep '^StartupWMClass=' "$entry" | cut -d= -f2)
[ -n "$wmclass" ] || fail "no StartupWMClass in $entry"
got=$(xprop -id "$wid" WM_CLASS)
expected="WM_CLASS(STRING) = \"$wmclass\", \"Таврон\""
# xprop writes bytes outside Latin-1 as octal escapes.
expected_escaped="WM_CLASS(STRING) = \"$wmclass\", \"\\320\\242\\320\\260\\320\\262\\321\\200\\320\\276\\320\\275\""
[ "$got" = "$expected" ] || [ "$got" = "$expected_escaped" ] || fail "$got"
xprop -id "$wid" _NET_WM_ICON | grep -q 'Icon (32 x 32)' || fail "no 32 x 32 window icon"
echo "$got; icon set"
