#!/usr/bin/env bash
# Under the X server and session bus of run-xvfb.sh: a second start of the application
# hands its command line to the running one and ends with status 0.
#   check-single-instance.sh BUILD SCREENSHOTS
#  1. the application runs (scripts/run-quoravex, a fresh user who accepts the agreement);
#  2. `quoravex -url file://.../lessons/heart.html` ends with status 0 within 30 s and the
#     lesson opens in the running window's lesson pane (screenshot
#     SCREENSHOTS/single-instance-link.png); one main window is shown;
#  3. `quoravex -- x-qrx://...` (the desktop entry's command line for a link) ends with 0
#     and the running window answers the link (it names no state that can be loaded
#     here: a message over the window, closed with Return);
#  4. without a session bus a start runs alone, as a second main window, and prints no
#     warning;
#  5. Control+Q ends each with status 0.
set -euo pipefail
build=$(cd "${1:?build}" && pwd)
screenshots=${2:?screenshot folder}
root=$(cd "$(dirname "$0")/../.." && pwd)
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || { echo "check-single-instance: no session bus" >&2; exit 1; }

scratch=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "check-single-instance: $*" >&2
  exit 1
}
ln -s "$build/app" "$scratch/app"
ln -s "$build/phantom" "$scratch/phantom"
program="$scratch/app/quoravex"
# A fresh user who has turned the offer to open links off.
export XDG_CONFIG_HOME="$scratch/config"
mkdir -p "$XDG_CONFIG_HOME/Quoravex" "$screenshots"
printf '{"AskToSetDefaultXQRXProtocol": false}\n' >"$XDG_CONFIG_HOME/Quoravex/preferences-v6.json"

# shellcheck source=waits.sh
. "$root/tests/programs/waits.sh"
# The visible windows of the program at least as wide as the main window's minimum.
main_windows() {
  local candidate width
  for candidate in $(timeout 10 xdotool search --onlyvisible --class quoravex 2>/dev/null || true); do
    width=$(width_of "$candidate")
    [ "${width:-0}" -ge 800 ] && echo "$candidate"
  done
  return 0
}
dialog_of() {
  local candidate
  for candidate in $(windows "$1"); do
    timeout 10 xprop -id "$candidate" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_DIALOG &&
      echo "$candidate" && return 0
  done
  return 1
}
# The picture of the lesson pane (the window's right third), as a checksum.
lesson_pane() {
  local width height
  eval "$(timeout 10 xdotool getwindowgeometry --shell "$1" | grep -E '^(WIDTH|HEIGHT)=' | tr 'A-Z' 'a-z')"
  timeout 10 import -silent -window "$1" -crop "$((width / 3))x$((height - 120))+$((width * 2 / 3))+100" \
    -format '%#' info: 2>/dev/null || true
}
quit_with_status_0() {
  key "$2" ctrl+q
  wait_for 300 bash -c "! kill -0 $1 2>/dev/null" || fail "process $1 did not end after Control+Q"
  local status=0
  wait "$1" || status=$?
  [ "$status" -eq 0 ] || fail "process $1 ended with status $status"
}
# A later start: it must end with status 0 within 30 s.
later_start() {
  local status=0
  timeout --kill-after=5 30 "$program" "$@" 2>>"$scratch/later.log" || status=$?
  [ "$status" -ne 124 ] || fail "the later start ($*) still ran after 30 s: it did not hand over"
  [ "$status" -eq 0 ] || fail "the later start ($*) ended with status $status"
}

# 1. The running application (the run script prepares the resources and data folders).
log="$scratch/first.log"
"$root/scripts/run-quoravex" "$scratch" 2> >(tee "$log" >&2) &
first=$!
pids+=("$first")
export QRX_RESOURCES_DIR="$scratch/run/resources" XDG_DATA_HOME="$scratch/run/data"
agreement=""
wait_for 1200 eval 'agreement=$(timeout 10 xdotool search --onlyvisible --pid "$first" --name "License Agreement" | head -1)' ||
  fail "the licence agreement did not appear"
sleep 1
key "$agreement" Return
window=$(shown_main_window "$first" "$log") || fail "the main window did not appear"
before=$(lesson_pane "$window")

# 2. A link handed over: it opens in the running window.
lesson="file://$QRX_RESOURCES_DIR/lessons/heart.html"
[ -e "${lesson#file://}" ] || fail "no lesson page ${lesson#file://}"
later_start -url "$lesson"
changed() { [ "$(lesson_pane "$window")" != "$before" ]; }
wait_for 200 changed || fail "the lesson pane did not change after the link was handed over"
sleep 1
timeout 10 import -silent -window root "$screenshots/single-instance-link.png"
[ "$(main_windows | wc -l)" -eq 1 ] || fail "$(main_windows | wc -l) main windows are shown, not one"

# 3. The desktop entry's command line for a link: the running window answers it.
later_start -- "x-qrx://www.quoravex.org/lessons/single-instance-check"
message=""
wait_for 300 eval 'message=$(dialog_of "$first")' || fail "the running window did not answer the link"
timeout 10 import -silent -window root "$screenshots/single-instance-link-message.png"
key "$message" Return
wait_for 100 bash -c "! timeout 10 xdotool search --onlyvisible --pid $first 2>/dev/null | grep -qx $message" ||
  fail "the link's message stayed open after Return"
[ "$(main_windows | wc -l)" -eq 1 ] || fail "$(main_windows | wc -l) main windows are shown, not one"

# 4. No session bus named: the start runs alone, without a warning.
alone_log="$scratch/alone.log"
env -u DBUS_SESSION_BUS_ADDRESS "$program" 2>"$alone_log" &
alone=$!
pids+=("$alone")
alone_window=$(shown_main_window "$alone" "$alone_log") || fail "without a bus the start did not run alone"
[ "$(main_windows | wc -l)" -eq 2 ] || fail "$(main_windows | wc -l) main windows are shown, not two"
# (The web engine's own processes say that they found no accessibility bus: theirs.)
! grep -E "^\(quoravex:[0-9]+\): .*(WARNING|CRITICAL)|Failed to register" "$alone_log" ||
  fail "the start without a bus printed a warning"

# 5. Both end with Control+Q.
quit_with_status_0 "$alone" "$alone_window"
quit_with_status_0 "$first" "$window"
pids=()
echo "check-single-instance: screenshots in $screenshots"
