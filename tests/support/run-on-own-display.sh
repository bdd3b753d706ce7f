#!/bin/sh
# Runs a command on an X display of its own: a new Xvfb (1920 x 1080, 24 bits), so that
# window tests started side by side never share a screen, a pointer or a keyboard focus.
# The display is the first number from 100 on that no other server holds: the server takes
# its number's lock itself, and one that finds it taken ends at once, so two wrappers never
# get the same display. Display :0 stays free for the tests of a start without DISPLAY.
# The server ends with the command; the command's exit status is returned.
set -u

work=$(mktemp -d) || exit 1
server=
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

number=100
while [ "$number" -lt 1000 ]; do
    rm -f "$work/ready"
    mkfifo "$work/ready"
    Xvfb ":$number" -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$work/ready" 2>"$work/log" &
    server=$!
    # The server writes its number once it takes clients; one that could not start closes
    # the pipe without writing.
    shown=
    read -r shown <"$work/ready"
    if [ "$shown" = "$number" ]; then
        DISPLAY=":$number" "$@"
        exit $?
    fi
    wait "$server" 2>/dev/null
    server=
    number=$((number + 1))
done
echo "run-on-own-display: no display could be started:" >&2
cat "$work/log" >&2
exit 1
