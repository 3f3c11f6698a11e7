#!/usr/bin/env bash
# Under the X server of run-xvfb.sh: a client that connects while the server's last client
# leaves is answered. A server that resets when its last client leaves closes the connection
# of a client still being set up; the installed program, started right after a helper that
# had asked the server one question, then said "The display cannot be opened".
#   check-x-server-answers.sh PAIRS
set -euo pipefail
pairs=${1:?pairs}
failed=0
for _ in $(seq "$pairs"); do
  xprop -root _QRX_PROBE >/dev/null 2>&1 &
  xprop -root _QRX_PROBE >/dev/null 2>&1 || failed=$((failed + 1))
  wait $! || failed=$((failed + 1))
done
echo "check-x-server-answers: $failed of $((2 * pairs)) connections were refused"
[ "$failed" -eq 0 ]
