#!/bin/sh
# Runs "$@" under a private Xvfb server with the settings every UI test shares.
# The server picks a free display itself (-displayfd), so parallel tests neither
# race for a display number nor see each other's windows and input.
# Listing a test program's tests needs no display.
set -u
case " $* " in
*" --gtest_list_tests "*) exec "$@" ;;
esac
here=$(cd "$(dirname "$0")" && pwd)
# Mesa's software rasteriser draws on the thread that submits (LP_NUM_THREADS=0):
# its worker threads were still running when the leak checker's exit scan stopped
# the process, and its tracer now and then crashed scanning them.
export GDK_BACKEND=x11 GTK_A11Y=none LP_NUM_THREADS=0
# GDK tries EGL first on X11; on Xvfb that fails, and it falls back to GLX. The failed
# try loads Mesa's driver and unloads it again, stranding an allocation of the
# unloaded driver, which the leak checker's exit scan then reports (and the driver's
# thread-local blocks with it). GLX from the start gives the same GL without that.
export GDK_DEBUG="gl-glx${GDK_DEBUG:+,$GDK_DEBUG}"
# GTK's file chooser saves its settings through GSettings when it closes. With
# the dconf backend and no session bus, dconf tries to start one, fails, warns and
# strands the strings of the change it could not commit (reported by the exit
# scan). The tests keep GSettings in memory: nothing of theirs is stored there.
export GSETTINGS_BACKEND=memory
export LSAN_OPTIONS="suppressions=$here/lsan-ui.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="suppressions=$here/ubsan-ui.supp${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
unset WAYLAND_DISPLAY
d=$(mktemp -d)
# -noreset: by default the server resets when its last client leaves, and closes the
# connection of a client that is still being set up at that moment (a program started
# right after a helper such as xprop or xdotool then cannot open the display).
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$d/display" 2>"$d/xvfb.log" &
server=$!
# However the script ends, the server and its folder go with it: a server left
# behind keeps ctest's output pipe open, and ctest waits for it for ever.
trap 'kill $server 2>/dev/null; rm -rf "$d"' EXIT
trap 'exit 143' TERM INT
i=0
while [ ! -s "$d/display" ] && [ $i -lt 400 ]; do
    sleep 0.05
    i=$((i + 1))
done
if [ ! -s "$d/display" ]; then
    echo "Xvfb did not start:"
    cat "$d/xvfb.log"
    exit 1
fi
# Each test process has data and cache folders of its own, inside the server's
# folder: tests neither read nor leave anything in the user's (GTK's list of
# recently used files, WebKit's storage), nor share them with tests beside them.
export XDG_DATA_HOME="$d/data" XDG_CACHE_HOME="$d/cache"
DISPLAY=:$(head -1 "$d/display")
export DISPLAY
# A test that hangs is aborted before ctest's time limit, so that the sanitizer
# prints where its main thread stood.
limit=${QRX_UI_TEST_LIMIT:-400}
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_abort=1" timeout --signal=ABRT --kill-after=30 "$limit" "$@"
status=$?
[ $status -eq 124 ] && echo "run-xvfb: still running after $limit s, aborted: $*"
# A failed test shows what its X server said, and whether the server still ran.
if [ $status -ne 0 ]; then
    kill -0 $server 2>/dev/null || echo "run-xvfb: the X server of display $DISPLAY had ended"
    [ -s "$d/xvfb.log" ] && { echo "run-xvfb: the X server's log:"; cat "$d/xvfb.log"; }
fi
kill $server
wait $server 2>/dev/null
exit $status
