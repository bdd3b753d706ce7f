#!/bin/bash
# Runs a command on an X display of its own: a new Xvfb (1920 x 1080, 24 bits), so that
# window tests started side by side never share a screen, a pointer or a keyboard focus.
# The display is the first number from 100 on that no other server holds: a server whose
# number is taken cannot make its sockets and ends at once, so two wrappers never get the
# same display. Display :0 stays free for the tests of a start without DISPLAY.
# The server ends with the command; the command's exit status is returned.
#
# No wait here is without end. The server's own output goes nowhere, so that the test's
# runner, which reads the command's output to its end, never waits for the server. A
# server that has not reported ready within a minute, or that a TERM has not ended within
# ten seconds (a TERM that comes just before it sleeps is only seen at its next timer, the
# screen saver's, ten minutes on), is killed.
set -u

readonly startLimitSeconds=60
readonly endLimitTenths=100

work=$(mktemp -d) || exit 1
server=
stopServer() {
    [ -n "$server" ] || return 0
    kill "$server" 2>/dev/null
    local tenths=0
    while kill -0 "$server" 2>/dev/null && [ "$tenths" -lt "$endLimitTenths" ]; do
        sleep 0.1
        tenths=$((tenths + 1))
    done
    kill -KILL "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    server=
}
cleanup() {
    stopServer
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
    Xvfb ":$number" -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset \
        3>"$work/ready" >/dev/null 2>"$work/log" </dev/null &
    server=$!
    # The server writes its number once it takes clients; one that could not start closes
    # the pipe without writing.
    shown=
    read -r -t "$startLimitSeconds" shown <"$work/ready"
    if [ "$shown" = "$number" ]; then
        DISPLAY=":$number" "$@"
        exit $?
    fi
    stopServer
    number=$((number + 1))
done
echo "run-on-own-display: no display could be started:" >&2
cat "$work/log" >&2
exit 1
