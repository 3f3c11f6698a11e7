# Waits shared by the scripts that start the installed or built program (sourced).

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
