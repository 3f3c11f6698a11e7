#!/bin/sh
# Runs "$@" under a private Xvfb server with the settings every UI test shares.
# The server picks a free display itself (-displayfd), so parallel tests neither
# race for a display number nor see each other's windows and input.
# As on a user's desktop, a window manager (openbox) manages the server's windows
# and a private session bus runs beside it; both end with the test. A test that
# needs a bare server (no window manager, no bus) sets QRX_XVFB_BARE=1.
# Listing a test program's tests needs no display.
set -u
case " $* " in
*" --gtest_list_tests "*) exec "$@" ;;
esac
here=$(cd "$(dirname "$0")" && pwd)
ui_support=$here
. "$here/ui-environment.sh"
unset WAYLAND_DISPLAY
d=$(mktemp -d)
# -noreset: by default the server resets when its last client leaves, and closes the
# connection of a client that is still being set up at that moment (a program started
# right after a helper such as xprop or xdotool then cannot open the display).
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$d/display" 2>"$d/xvfb.log" &
server=$!
# However the script ends, the server and its folder go with it: a server left
# behind keeps ctest's output pipe open, and ctest waits for it for ever.
bus="" manager=""
trap 'kill $manager $bus $server 2>/dev/null; rm -rf "$d"' EXIT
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
# Each test process has data, configuration and cache folders of its own, inside
# the server's folder: tests neither read nor leave anything in the user's (GTK's
# list of recently used files, WebKit's storage, the default openers that xdg-mime
# writes in mimeapps.list), nor share them with tests beside them.
export XDG_DATA_HOME="$d/data" XDG_CONFIG_HOME="$d/config" XDG_CACHE_HOME="$d/cache"
DISPLAY=:$(head -1 "$d/display")
export DISPLAY
unset DBUS_SESSION_BUS_ADDRESS
if [ -z "${QRX_XVFB_BARE:-}" ]; then
    # The session bus: the address it prints once it listens.
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$d/bus" >/dev/null 2>"$d/bus.log" &
    bus=$!
    # Openbox's own settings, but with its window moves, resizes and desktop
    # switches under Super and a pointer button, as GNOME has them: under Alt
    # (openbox's default) the window manager keeps Alt-clicks, which are the
    # application's Option-clicks, from the window.
    config=""
    if [ -r /etc/xdg/openbox/rc.xml ]; then
        config=$d/openbox.xml
        sed 's/button="A-/button="W-/' /etc/xdg/openbox/rc.xml >"$config"
    fi
    # The window manager names itself on the root window once it manages the screen.
    openbox --sm-disable ${config:+--config-file "$config"} >/dev/null 2>"$d/openbox.log" &
    manager=$!
    i=0
    while { [ ! -s "$d/bus" ] || ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; } &&
        [ $i -lt 400 ]; do
        sleep 0.05
        i=$((i + 1))
    done
    if [ ! -s "$d/bus" ]; then
        echo "run-xvfb: the session bus did not start:"
        cat "$d/bus.log"
        exit 1
    fi
    if [ $i -ge 400 ]; then
        echo "run-xvfb: openbox did not start:"
        cat "$d/openbox.log"
        exit 1
    fi
    DBUS_SESSION_BUS_ADDRESS=$(head -1 "$d/bus")
    export DBUS_SESSION_BUS_ADDRESS
    # GTK's file chooser lists cloud folders through libcloudproviders, which, once it
    # has a session bus, looks into each system data folder ($XDG_DATA_DIRS) for a
    # "cloud-providers" folder and never frees the path it built for one that has none:
    # the leak checker's exit scan reports a block of 128 bytes from g_realloc for each
    # (its stack ends there, GLib has no frame pointers, so no suppression can name the
    # library's function). The test sees each data folder through a mirror of links to
    # its entries, with an empty "cloud-providers" folder where the original has none.
    mirrors="" n=0
    old_ifs=$IFS
    IFS=:
    for folder in ${XDG_DATA_DIRS:-/usr/local/share:/usr/share}; do
        IFS=$old_ifs
        n=$((n + 1))
        mirror="$d/system-data/$n"
        mkdir -p "$mirror"
        [ -d "$folder" ] && find "$folder" -mindepth 1 -maxdepth 1 -exec ln -s -t "$mirror" {} +
        mkdir -p "$mirror/cloud-providers"
        mirrors="$mirrors${mirrors:+:}$mirror"
    done
    IFS=$old_ifs
    export XDG_DATA_DIRS="$mirrors"
fi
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
kill $manager $bus $server 2>/dev/null
wait $manager $bus $server 2>/dev/null
manager="" bus="" server=""
exit $status
