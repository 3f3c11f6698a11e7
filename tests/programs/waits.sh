# Waits and window look-ups shared by the scripts that start the installed or built
# program (sourced).

# Waits up to $1 tenths of a second for the command after it to succeed.
wait_for() {
  local tenths=$1
  shift
  for _ in $(seq "$tenths"); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}
# Whether process $1 still runs.
running() { kill -0 "$1" 2>/dev/null; }
# The visible windows of process $1, and the width of window $1.
windows() { timeout 10 xdotool search --onlyvisible --pid "$1" 2>/dev/null || true; }
width_of() { timeout 10 xdotool getwindowgeometry --shell "$1" 2>/dev/null | sed -n 's/^WIDTH=//p' || true; }
# The first visible window of process $1 at least as wide as the main window's minimum.
main_window_of() {
  local candidate
  for candidate in $(windows "$1"); do
    [ "$(width_of "$candidate")" -ge 800 ] 2>/dev/null && echo "$candidate" && return 0
  done
  return 1
}
# Key $2 pressed in window $1, the window activated first.
key() {
  timeout 10 xdotool windowactivate --sync "$1" >/dev/null 2>&1 || true
  timeout 10 xdotool key --clearmodifiers "$2"
}
# The main window of process $1 (log $2) once its 3D view drew its first frame and no
# other window of it is shown.
shown_main_window() {
  local window
  wait_for 1800 bash -c "grep -q 'the first frame of the 3D view' '$2' || ! kill -0 $1 2>/dev/null" || return 1
  for _ in $(seq 300); do
    running "$1" || return 1
    window=$(main_window_of "$1" || true)
    [ -n "$window" ] && [ "$(windows "$1" | wc -l)" -eq 1 ] && sleep 1 && echo "$window" && return 0
    sleep 0.2
  done
  return 1
}
