# Sourced by the benchmark scripts that run the application:
#   . bench/private-desktop.sh <first display number> <name>
# Starts a private Xvfb of 1600 x 1000 on the first free display from the given
# number, a session bus of its own (as a desktop session has; GTK warns without
# one), and a fresh user's configuration folder $run/<name>-config. When the
# script ends, the process in $application, the bus and the server end, and the
# folder goes. Needs $run; the server's log is $run/<name>-xvfb.log.
display=$1
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
# -noreset: a server that resets when its last client (the check below) leaves
# closes the connection of the application if it is still being set up.
Xvfb ":$display" -screen 0 1600x1000x24 -nolisten tcp -noreset >"$run/$2-xvfb.log" 2>&1 &
xvfb=$!
application=""
bus=""
config="$run/$2-config"
cleanup() {
  [ -n "$application" ] && kill "$application" 2>/dev/null || true
  [ -n "$bus" ] && kill "$bus" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  rm -rf "$config"
}
trap cleanup EXIT
export DISPLAY=":$display"
for _ in $(seq 300); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
if command -v dbus-daemon >/dev/null; then
  { read -r address; read -r bus; } < <(dbus-daemon --session --fork --print-address=1 --print-pid=1)
  export DBUS_SESSION_BUS_ADDRESS="$address"
fi
export GTK_A11Y=none
# run-quoravex with a display only assembles the resources and starts the program.
export XDG_CONFIG_HOME="$config"
rm -rf "$XDG_CONFIG_HOME"
