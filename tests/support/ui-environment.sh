# The settings every window test's application runs with (sourced by run-xvfb.sh
# and by the test of the run command, which starts its own X server): set
# ui_support to this folder first.
# Mesa's software rasteriser draws on the thread that submits (LP_NUM_THREADS=0):
# its worker threads were still running when the leak checker's exit scan stopped
# the process, and its tracer now and then crashed scanning them.
export GDK_BACKEND=x11 GTK_A11Y=none LP_NUM_THREADS=0
# GDK tries EGL first on X11; on Xvfb that fails, and it falls back to GLX. The failed
# try loads Mesa's driver and unloads it again, stranding an allocation of the
# unloaded driver, which the leak checker's exit scan then reports (and the driver's
# thread-local blocks with it). GLX from the start gives the same GL without that.
export GDK_DEBUG="gl-glx${GDK_DEBUG:+,$GDK_DEBUG}"
# GTK's file chooser saves its settings through GSettings when it closes. The
# dconf backend would store them in the user's own settings (and, for a test that
# runs without a bus, warn and strand the strings of the change it could not
# commit, reported by the exit scan). The tests keep GSettings in memory.
export GSETTINGS_BACKEND=memory
export LSAN_OPTIONS="suppressions=$ui_support/lsan-ui.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export UBSAN_OPTIONS="suppressions=$ui_support/ubsan-ui.supp${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
