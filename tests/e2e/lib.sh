# Shared by the end-to-end scripts: sourced, not run.

# Waits up to 20 s for the main window to be mapped and prints its id. Says
# why on standard error and returns 1 when the program (pid $1) ends first or
# no such window comes.
main_window() {
    for _ in $(seq 1 100); do
        w=$(xdotool search --onlyvisible --name '^Нелинейное отображение$' 2>/dev/null | head -n 1 || true)
        [ -n "$w" ] && { echo "$w"; return 0; }
        kill -0 "$1" 2>/dev/null || { echo "the program ended before showing its window" >&2; return 1; }
        sleep 0.2
    done
    echo "no window captioned 'Нелинейное отображение'" >&2
    return 1
}

# Ends the script as failed, with the program's output (the file $log).
fail() {
    echo "FAIL: $*"
    cat "$log"
    exit 1
}

# Writes to the file $1 openbox's stock settings with Super+Down bound to
# restoring the active window, as desktops bind it (no function key: on
# xkeyboard-config 2.48's keymaps xdotool holds Alt with every one); with
# "still" as $2, also with no animation of minimizing (its frames would
# cover the screen meanwhile).
restore_key=super+Down
openbox_settings() {
    sed 's#<keyboard>#<keyboard><keybind key="W-Down"><action name="Unmaximize"/></keybind>#' \
        /etc/xdg/openbox/rc.xml >"$1"
    grep -q 'key="W-Down"' "$1" || fail "no openbox settings to start from"
    [ "${2:-}" = still ] || return 0
    sed -i 's#<animateIconify>yes</animateIconify>#<animateIconify>no</animateIconify>#' "$1"
    grep -q '<animateIconify>no<' "$1" || fail "no openbox settings to start from"
}

# Starts openbox with the settings file $1, then the program $2 with its
# output in $log; leaves their pids in $wm and $app.
start_session() {
    openbox --config-file "$1" >/dev/null 2>&1 &
    wm=$!
    sleep 1
    "$2" >"$log" 2>&1 &
    app=$!
}

# The number of pixels in which the pictures $1 and $2 differ. ImageMagick
# 7.1.2 writes the count with its fraction of the picture after it, "12
# (0.003)"; earlier versions the count alone.
pixels_differ() {
    compare -metric AE "$1" "$2" null: 2>&1 | awk '{print $1; exit}' || true
}
