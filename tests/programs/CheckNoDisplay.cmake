# Starts the application where no display answers: it must end at once with
# exit code 1 and say why, rather than crash in the web engine or the views.
# Its configuration and data folders are a scratch folder, removed afterwards.
set(scratch "${SCRATCH}")
file(REMOVE_RECURSE "${scratch}")
file(MAKE_DIRECTORY "${scratch}")
set(ENV{DISPLAY} ":4711")
unset(ENV{WAYLAND_DISPLAY})
set(ENV{GDK_BACKEND} "x11")
set(ENV{XDG_CONFIG_HOME} "${scratch}/config")
set(ENV{XDG_DATA_HOME} "${scratch}/data")
# The caches the desktop libraries keep until the process ends, as for the UI tests.
set(ENV{LSAN_OPTIONS} "suppressions=${SUPPORT}/lsan-ui.supp")
set(ENV{UBSAN_OPTIONS} "suppressions=${SUPPORT}/ubsan-ui.supp:$ENV{UBSAN_OPTIONS}")
execute_process(COMMAND ${APP} RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE error TIMEOUT 60)
file(REMOVE_RECURSE "${scratch}")
if(NOT code EQUAL 1)
  message(FATAL_ERROR "exit code ${code}, expected 1\n${error}")
endif()
if(NOT error MATCHES "The display cannot be opened")
  message(FATAL_ERROR "no message about the display:\n${error}")
endif()
