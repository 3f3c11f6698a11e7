#!/usr/bin/env bash
# Under the X server and session bus of run-xvfb.sh, on a desktop without a desktop
# environment (as under openbox alone): the build's program, made the opener of x-qrx
# links at its first start, opens a link that Debian's xdg-open hands it.
#   check-link-opener.sh BUILD SCREENSHOTS
#  1. a fresh user starts the application (scripts/run-quoravex) and accepts the
#     agreement with Return; the offer to open Quoravex links is answered with a click on
#     Yes (screenshot SCREENSHOTS/link-opener-offer.png);
#  2. the user's desktop entry is written in $XDG_DATA_HOME/applications and is the
#     default of x-scheme-handler/x-qrx in $XDG_CONFIG_HOME/mimeapps.list, which
#     `xdg-mime query default` answers;
#  3. `xdg-open x-qrx://...` (its generic path: no desktop environment is named) ends with
#     status 0, and the running window answers the link (it names no state that can be
#     loaded here: a message over the window, SCREENSHOTS/link-opener-link.png), closed
#     with Return;
#  4. Control+Q ends the application with status 0.
set -euo pipefail
build=$(cd "${1:?build}" && pwd)
screenshots=${2:?screenshot folder}
root=$(cd "$(dirname "$0")/../.." && pwd)
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || { echo "check-link-opener: no session bus" >&2; exit 1; }
link='x-qrx://www.quoravex.org/lessons/link-opener-check'
entry=org.quoravex.Quoravex.desktop

scratch=$(mktemp -d)
first=""
# However the script ends, the application ends first (its preferences are saved as it
# goes), then its folders go.
cleanup() {
  if [ -n "$first" ]; then
    kill "$first" 2>/dev/null || true
    wait "$first" 2>/dev/null || true
  fi
  rm -rf "$scratch" 2>/dev/null || { sleep 1; rm -rf "$scratch"; }
}
trap cleanup EXIT
fail() {
  echo "check-link-opener: $*" >&2
  exit 1
}
ln -s "$build/app" "$scratch/app"
ln -s "$build/phantom" "$scratch/phantom"
# A fresh user whose every folder is the test's, on a desktop that names no desktop
# environment: xdg-mime and xdg-open take their generic paths. No browser takes a link
# that xdg-open could not hand to an application.
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION GNOME_DESKTOP_SESSION_ID KDE_FULL_SESSION MATE_DESKTOP_SESSION_ID \
  LXQT_SESSION_CONFIG
export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" BROWSER=false
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$screenshots"

# shellcheck source=waits.sh
. "$root/tests/programs/waits.sh"
# A shown dialog window of process $1 other than the licence agreement.
dialog_of() {
  local candidate
  for candidate in $(windows "$1"); do
    timeout 10 xprop -id "$candidate" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_DIALOG ||
      continue
    timeout 10 xprop -id "$candidate" WM_NAME 2>/dev/null | grep -q "License Agreement" && continue
    echo "$candidate" && return 0
  done
  return 1
}
# Whether window $1 is drawn: light all over (before, it shows what it covers).
light_window() { timeout 10 import -silent -window "$1" -format '%[fx:mean > 0.85]' info: 2>/dev/null | grep -qx 1; }
gone() { ! timeout 10 xdotool search --onlyvisible --pid "$1" 2>/dev/null | grep -qx "$2"; }

# 1. The first start (the run script prepares the resources and data folders).
log="$scratch/first.log"
"$root/scripts/run-quoravex" "$scratch" 2> >(tee "$log" >&2) &
first=$!
export QRX_RESOURCES_DIR="$scratch/run/resources" XDG_DATA_HOME="$scratch/run/data"
agreement=""
wait_for 1200 eval 'agreement=$(timeout 10 xdotool search --onlyvisible --pid "$first" --name "License Agreement" | head -1)' ||
  fail "the licence agreement did not appear"
sleep 1
key "$agreement" Return
offer=""
wait_for 1800 eval 'offer=$(dialog_of "$first")' || fail "the first start did not offer to open Quoravex links"
wait_for 100 light_window "$offer" || fail "the offer was not drawn"
sleep 1
timeout 10 import -silent -window root "$screenshots/link-opener-offer.png"
# Its buttons fill the bottom row, Yes on the left. (The click is placed in the window's
# own coordinates: the position xdotool reports for a framed window is not its screen
# position.)
eval "$(timeout 10 xdotool getwindowgeometry --shell "$offer")"
timeout 10 xdotool mousemove --window "$offer" --sync $((WIDTH / 4)) $((HEIGHT - 16)) click 1
wait_for 100 gone "$first" "$offer" || fail "the offer stayed open after Yes"

# 2. The user's entry, the default opener of the links.
wait_for 100 grep -qx "x-scheme-handler/x-qrx=$entry" "$XDG_CONFIG_HOME/mimeapps.list" ||
  fail "Yes did not make the entry the opener of x-qrx links: $(cat "$XDG_CONFIG_HOME/mimeapps.list" 2>&1)"
[ -f "$XDG_DATA_HOME/applications/$entry" ] || fail "no desktop entry in $XDG_DATA_HOME/applications"
grep '^Exec=' "$XDG_DATA_HOME/applications/$entry"
[ "$(xdg-mime query default x-scheme-handler/x-qrx)" = "$entry" ] || fail "xdg-mime names another opener"
window=$(shown_main_window "$first" "$log") || fail "the main window did not appear"

# 3. The desktop opens a link: xdg-open starts the program with it, which hands it to
#    the running window.
status=0
timeout --kill-after=5 60 xdg-open "$link" || status=$?
[ "$status" -eq 0 ] || fail "xdg-open $link ended with status $status"
message=""
wait_for 300 eval 'message=$(dialog_of "$first")' || fail "the running window did not answer the link"
wait_for 100 light_window "$message" || fail "the link's message was not drawn"
sleep 1
timeout 10 import -silent -window root "$screenshots/link-opener-link.png"
key "$message" Return
wait_for 100 gone "$first" "$message" || fail "the link's message stayed open after Return"

# 4. Control+Q.
key "$window" ctrl+q
wait_for 300 bash -c "! kill -0 $first 2>/dev/null" || fail "the application did not end after Control+Q"
status=0
wait "$first" || status=$?
first=""
[ "$status" -eq 0 ] || fail "the application ended with status $status"
echo "check-link-opener: screenshots in $screenshots"
