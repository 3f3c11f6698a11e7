#!/usr/bin/env bash
# The README's run command on a build tree, without a display, as on a fresh machine:
#   check-run-command.sh BUILD SCREENSHOTS answered|unanswered|killed
# answered: scripts/run-quoravex answers the first start's questions, shows the main
# window in its screenshot (SCREENSHOTS/run-command-main-window.png) and ends with
# status 0. unanswered: the offer to open links is left unanswered
# (QRX_RUN_UNANSWERED); the script still ends by itself within its limit, says why
# and ends with a non-zero status. killed: the application is killed (SIGKILL) while
# its licence agreement shows, on a desktop whose session bus starts the accessibility
# bus as a user's does; the script says that the application ended before its main
# window and ends with status 1. Every run leaves no process behind: none whose
# environment names the run's resource folder (the application, the X server, the
# window manager, the session bus and what that bus started).
set -euo pipefail
build=$(cd "${1:?build}" && pwd)
screenshots=${2:?screenshot folder}
mode=${3:?answered or unanswered}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
ui_support="$root/tests/support"
# shellcheck source=../support/ui-environment.sh
. "$ui_support/ui-environment.sh"
# shellcheck source=waits.sh
. "$here/waits.sh"

# A build folder of its own (the run's files are written there), with the build's
# program and sample datasets.
scratch=$(mktemp -d)
script=""
# A test that failed half-way ends the run script first (it ends what it started).
trap '[ -z "$script" ] || { kill "$script" 2>/dev/null; wait "$script"; }; rm -rf "$scratch"' EXIT
ln -s "$build/app" "$scratch/app"
ln -s "$build/phantom" "$scratch/phantom"
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
export XDG_CACHE_HOME="$scratch/cache"
fail() {
  echo "check-run-command: $*" >&2
  exit 1
}

# The processes of the run: all of them carry the run's resource folder in their
# environment (the script names it before it starts anything).
run_processes() {
  local environ pid
  for environ in /proc/[0-9]*/environ; do
    grep -qszxF "QRX_RESOURCES_DIR=$scratch/run/resources" "$environ" || continue
    pid=${environ#/proc/}
    echo "${pid%/environ}"
  done
}
# The application that shows the licence agreement on the run's own display.
agreement_shown_by() {
  local window
  [ -s "$scratch/run/display" ] || return 1
  window=$(DISPLAY=":$(head -1 "$scratch/run/display")" timeout 10 xdotool search --onlyvisible \
    --name "License Agreement" 2>/dev/null | head -1)
  [ -n "$window" ] && DISPLAY=":$(head -1 "$scratch/run/display")" timeout 10 xdotool getwindowpid "$window"
}

limit=240
[ "$mode" = unanswered ] && export QRX_RUN_UNANSWERED=1 && limit=60
# The accessibility bus and the settings daemon as on a user's desktop.
[ "$mode" = killed ] && unset GTK_A11Y GSETTINGS_BACKEND
status=0
QRX_RUN_LIMIT=$limit timeout --kill-after=10 $((limit + 120)) "$root/scripts/run-quoravex" "$scratch" \
  >"$scratch/output" 2>&1 &
script=$!
if [ "$mode" = killed ]; then
  killed=""
  wait_for $((limit * 10)) eval 'killed=$(agreement_shown_by)' || fail "the licence agreement did not appear"
  kill -KILL "$killed" || true
fi
wait "$script" || status=$?
script=""
cat "$scratch/output"
[ "$status" -ne 124 ] && [ "$status" -ne 137 ] || fail "the run script did not end by itself"
[ -z "$(pgrep -f "$scratch/app/quoravex" || true)" ] || fail "the application still runs after the script"
left=$(run_processes)
if [ -n "$left" ]; then
  # shellcheck disable=SC2086
  ps -o pid,sid,pgid,args -p "$(echo $left | tr ' ' ,)" >&2 || true
  # shellcheck disable=SC2086
  kill -KILL $left 2>/dev/null || true
  fail "processes of the run were left after the script ended (above; now ended)"
fi

if [ "$mode" = killed ]; then
  [ "$status" -eq 1 ] || fail "the run script ended with status $status after the application was killed"
  grep -q "run-quoravex: the application ended before its main window appeared" "$scratch/output" ||
    fail "the run script did not say that the application ended early"
  exit 0
fi
if [ "$mode" = unanswered ]; then
  [ "$status" -ne 0 ] || fail "the run script ended with status 0 although the offer stayed unanswered"
  grep -q "run-quoravex: the main window appeared, but other windows of the application were still open" \
    "$scratch/output" || fail "the run script did not say why it ended"
  exit 0
fi

[ "$status" -eq 0 ] || fail "the run script ended with status $status"
grep -q "the offer to open Quoravex links was declined with a click on No" "$scratch/output" || fail "the offer was not answered"
screenshot="$scratch/quoravex-screenshot.png"
[ -s "$screenshot" ] || fail "no screenshot"
mkdir -p "$screenshots"
cp "$screenshot" "$screenshots/run-command-main-window.png"
# The main window in the screenshot: the area the script named, at least the main
# window's minimum width, holds the picture of a window (many colours), not an
# empty or single-coloured screen.
geometry=$(sed -n 's/^run-quoravex: main window \(WINDOW=.*\)$/\1/p' "$scratch/output")
value() { echo "$geometry" | tr ' ' '\n' | sed -n "s/^$1=//p"; }
x=$(value X) y=$(value Y) width=$(value WIDTH) height=$(value HEIGHT)
[ -n "$width" ] && [ "$width" -ge 800 ] && [ "$height" -ge 500 ] || fail "the main window's size: $geometry"
colours=$(convert "$screenshot" -crop "${width}x${height}+${x}+${y}" +repage -format '%k' info:)
echo "check-run-command: the main window (${width}x${height} at $x,$y) shows $colours colours"
[ "$colours" -ge 100 ] || fail "the main window shows $colours colours: not drawn"
