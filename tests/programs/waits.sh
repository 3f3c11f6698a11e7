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
