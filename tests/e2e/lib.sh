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
