#!/usr/bin/env bash
# Runs an installed Quoravex as a new user does, under the X server of run-xvfb.sh, with a
# fresh configuration and data folder and no variable naming its resources:
#  1. started from the launcher, the licence agreement is accepted with Return and the main
#     window shows the sample body (screenshot SCREENSHOTS/installed-main-window.png);
#  2. another application opens x-qrx links at first; File > Set Default App, answered with
#     Yes, makes the installed desktop entry their default opener (in the private
#     configuration folder) without writing a user entry that would hide it from the
#     launcher; Control+Q ends the program with status 0;
#  3. `xdg-open x-qrx://...` then starts the installed program with that link
#     (screenshot SCREENSHOTS/installed-from-link.png); Control+Q ends it with status 0.
#   check-installed-program.sh PREFIX SCREENSHOTS
set -euo pipefail
prefix=$(cd "${1:?prefix}" && pwd)
screenshots=${2:?screenshot folder}
program="$prefix/bin/quoravex"
id=org.quoravex.Quoravex
link='x-qrx://www.quoravex.org/lessons/installed-check'

scratch=$(mktemp -d)
application=""
cleanup() {
  [ -n "$application" ] && kill "$application" 2>/dev/null
  [ -n "$application" ] && wait "$application" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "check-installed-program: $*" >&2
  exit 1
}

# A fresh user on a desktop that reads the prefix's entries; no desktop environment, so
# xdg-mime and xdg-open use the freedesktop files of these folders only.
unset QRX_RESOURCES_DIR QRX_PHANTOM_DIR XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION \
  GNOME_DESKTOP_SESSION_ID DBUS_SESSION_BUS_ADDRESS
export HOME="$scratch/home"
export XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/data" XDG_CACHE_HOME="$scratch/cache"
export XDG_DATA_DIRS="$prefix/share:/usr/share"
# Desktop settings stay in memory (there is no session bus to reach dconf).
export GSETTINGS_BACKEND=memory
# No browser takes the link in Quoravex's place.
export BROWSER=false
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME/applications"
mkdir -p "$screenshots"
# The user's present opener of x-qrx links: another application, which notes what it opened.
other="$scratch/other-handler"
printf '#!/bin/sh\necho "$*" >"%s.opened"\n' "$other" >"$other"
chmod +x "$other"
printf '[Desktop Entry]\nType=Application\nName=Other\nExec=%s %%u\nMimeType=x-scheme-handler/x-qrx;\n' \
  "$other" >"$XDG_DATA_HOME/applications/org.example.Other.desktop"
xdg-mime default org.example.Other.desktop x-scheme-handler/x-qrx
# The start-up would offer to take those links over; the offer is turned off, so that the
# menu item below is what asks.
mkdir -p "$XDG_CONFIG_HOME/Quoravex"
printf '{"AskToSetDefaultXQRXProtocol": false}\n' >"$XDG_CONFIG_HOME/Quoravex/preferences-v6.json"

# shellcheck source=waits.sh
. "$(dirname "$0")/waits.sh"

# The main window of process $1: its visible window at least as wide as the main window's
# minimum (the splash window is narrower).
main_window() {
  local candidate width
  for candidate in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null || true); do
    width=$(xdotool getwindowgeometry --shell "$candidate" 2>/dev/null | sed -n 's/^WIDTH=//p')
    [ "${width:-0}" -ge 800 ] && echo "$candidate" && return 0
  done
  return 1
}
window_named() { xdotool search --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -1 | grep .; }
key() {
  xdotool windowfocus --sync "$1" 2>/dev/null || true
  xdotool key --clearmodifiers "$2"
}
# Whether window $1 drew its menu and tool bar: its top rows are light. (A window that has
# not drawn yet shows what the screen held before, here black or the splash window.)
bars_drawn() {
  local width
  width=$(xdotool getwindowgeometry --shell "$1" 2>/dev/null | sed -n 's/^WIDTH=//p')
  [ -n "$width" ] || return 1
  timeout 10 import -silent -window "$1" -crop "${width}x24+0+0" -format '%[fx:mean > 0.6]' info: 2>/dev/null |
    grep -qx 1
}
first_frame_or_ended() { grep -q "the first frame of the 3D view" "$2" || ! running "$1"; }
# The main window of process $1 once its 3D view drew its first frame (the program's log
# $2 says so), the window drew its bars and the screen stopped changing.
shown_main_window() {
  local window="" previous="" current
  wait_for 1800 first_frame_or_ended "$1" "$2" && running "$1" || return 1
  for _ in $(seq 150); do
    running "$1" || return 1
    window=${window:-$(main_window "$1" || true)}
    if [ -n "$window" ] && bars_drawn "$window"; then
      current=$(timeout 10 import -silent -window root -format '%#' info: 2>/dev/null || true)
      [ -n "$current" ] && [ "$current" = "$previous" ] && echo "$window" && return 0
      previous=$current
    fi
    sleep 0.2
  done
  return 1
}

# Ends process $1 with Control+Q on window $2; fails unless it ends with status 0.
quit_with_status_0() {
  key "$2" ctrl+q
  wait_for 300 bash -c "! kill -0 $1 2>/dev/null" || fail "the program did not end after Control+Q"
  local status=0
  wait "$1" || status=$?
  application=""
  [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

# 1. From the launcher: the entry's command line, without a link.
log="$scratch/first-start.log"
"$program" 2> >(tee "$log" >&2) &
application=$!
agreement=""
wait_for 1200 eval 'agreement=$(window_named "$application" "License Agreement")' ||
  fail "the licence agreement did not appear"
key "$agreement" Return
window=$(shown_main_window "$application" "$log") || fail "the main window did not appear"
import -silent -window root "$screenshots/installed-main-window.png"
[ -f "$XDG_DATA_HOME/Nolvane/Quoravex/phantom-body/manifest.jwt" ] ||
  fail "the sample datasets were not installed into the user's data folder"

# 2. File > Set Default App, and the offer answered with Yes.
# F10 opens the menu bar's first menu (the application's), Right the File menu, whose last
# item Up reaches.
# Each menu is a pop-up window of its own: a key goes on once the menu it acts on is shown.
popups() { xdotool search --onlyvisible --pid "$application" 2>/dev/null | grep -vx "$window" | sort | tr '\n' ' '; }
key "$window" F10
menu=""
wait_for 100 eval 'menu=$(popups); [ -n "$menu" ]' || fail "F10 opened no menu"
xdotool key --clearmodifiers Right
wait_for 100 eval '[ -n "$(popups)" ] && [ "$(popups)" != "$menu" ]' || fail "Right did not open the File menu"
xdotool key --clearmodifiers Up Return
# The shown dialog window of process $1 (the menus' pop-up windows are not dialogs).
dialog_window() {
  local candidate
  for candidate in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null || true); do
    xprop -id "$candidate" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_DIALOG &&
      echo "$candidate" && return 0
  done
  return 1
}
question=""
wait_for 100 eval 'question=$(dialog_window "$application")' || fail "Set Default App asked nothing"
# Once drawn (light all over; before, it shows the main window's views it covers) its
# buttons fill the bottom row, Yes on the left.
light_window() { timeout 10 import -silent -window "$1" -format '%[fx:mean > 0.85]' info: 2>/dev/null | grep -qx 1; }
wait_for 100 light_window "$question" || fail "the question was not drawn"
# (The click is placed in the window's own coordinates: the position xdotool reports for a
# window that a window manager framed is not its screen position.)
eval "$(xdotool getwindowgeometry --shell "$question")"
xdotool mousemove --window "$question" --sync $((WIDTH / 4)) $((HEIGHT - 16)) click 1
wait_for 100 bash -c "! xdotool search --onlyvisible --pid $application 2>/dev/null | grep -qx $question" ||
  fail "the question stayed open after Yes"
wait_for 100 grep -qx "x-scheme-handler/x-qrx=$id.desktop" "$XDG_CONFIG_HOME/mimeapps.list" ||
  fail "the installed entry did not become the opener of x-qrx links: $(cat "$XDG_CONFIG_HOME/mimeapps.list")"
[ ! -e "$XDG_DATA_HOME/applications/$id.desktop" ] ||
  fail "a user entry of the same name now hides the installed one from the launcher"
quit_with_status_0 "$application" "$window"

# 3. The desktop opens a link: xdg-open starts the program with it (and waits for it).
log="$scratch/link-start.log"
xdg-open "$link" 2> >(tee "$log" >&2) &
application=$!
# The installed program among xdg-open's children (it runs helpers too).
started_program() {
  local child
  for child in $(pgrep -P "$application" || true); do
    [ "$(readlink "/proc/$child/exe" 2>/dev/null)" = "$program" ] && echo "$child" && return 0
  done
  return 1
}
pid=""
wait_for 300 eval 'pid=$(started_program)' || fail "xdg-open did not start $program"
[ ! -e "$other.opened" ] || fail "the other application opened the link"
tr '\0' '\n' <"/proc/$pid/cmdline" | grep -qx "$link" || fail "the program was not given the link: $(tr '\0' ' ' <"/proc/$pid/cmdline")"
window=$(shown_main_window "$pid" "$log") || fail "the main window did not appear after xdg-open"
import -silent -window root "$screenshots/installed-from-link.png"
# The link names no state the program can load here (no sharing service is
# configured): the window says so, and Return answers it.
message=""
if wait_for 100 eval 'message=$(dialog_window "$pid")'; then
  import -silent -window root "$screenshots/installed-link-message.png"
  key "$message" Return
  wait_for 100 bash -c "! xdotool search --onlyvisible --pid $pid 2>/dev/null | grep -qx $message" ||
    fail "the link's message stayed open after Return"
fi
quit_with_status_0 "$application" "$window"
echo "check-installed-program: screenshots in $screenshots"
