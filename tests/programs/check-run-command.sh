#!/usr/bin/env bash
# The README's run command on a build tree, without a display, as on a fresh machine:
#   check-run-command.sh BUILD SCREENSHOTS answered|unanswered
# answered: scripts/run-quoravex answers the first start's questions, shows the main
# window in its screenshot (SCREENSHOTS/run-command-main-window.png) and ends with
# status 0. unanswered: the offer to open links is left unanswered
# (QRX_RUN_UNANSWERED); the script still ends by itself within its limit, says why
# and ends with a non-zero status, leaving no process of the run behind.
set -euo pipefail
build=$(cd "${1:?build}" && pwd)
screenshots=${2:?screenshot folder}
mode=${3:?answered or unanswered}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
ui_support="$root/tests/support"
# shellcheck source=../support/ui-environment.sh
. "$ui_support/ui-environment.sh"

# A build folder of its own (the run's files are written there), with the build's
# program and sample datasets.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
ln -s "$build/app" "$scratch/app"
ln -s "$build/phantom" "$scratch/phantom"
unset DISPLAY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS
export XDG_CACHE_HOME="$scratch/cache"
fail() {
  echo "check-run-command: $*" >&2
  exit 1
}

limit=240
[ "$mode" = unanswered ] && export QRX_RUN_UNANSWERED=1 && limit=60
status=0
QRX_RUN_LIMIT=$limit timeout --kill-after=10 $((limit + 120)) "$root/scripts/run-quoravex" "$scratch" \
  >"$scratch/output" 2>&1 || status=$?
cat "$scratch/output"
[ "$status" -ne 124 ] && [ "$status" -ne 137 ] || fail "the run script did not end by itself"
[ -z "$(pgrep -f "$scratch/app/quoravex" || true)" ] || fail "the application still runs after the script"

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
