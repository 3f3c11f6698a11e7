# Runs the application with requests that the terminal answers: "--help" prints
# the usage on standard output and ends with 0, "--version" the name and version;
# an option that nothing reads is named on standard error as ignored (the start
# goes on, here to the missing display's exit code 1), while "--" and what follows
# it are no options. Configuration and data go to a scratch folder, removed
# afterwards.
set(scratch "${SCRATCH}")
file(REMOVE_RECURSE "${scratch}")
file(MAKE_DIRECTORY "${scratch}")
set(ENV{DISPLAY} ":4711")
unset(ENV{WAYLAND_DISPLAY})
set(ENV{GDK_BACKEND} "x11")
set(ENV{XDG_CONFIG_HOME} "${scratch}/config")
set(ENV{XDG_DATA_HOME} "${scratch}/data")
set(ENV{LSAN_OPTIONS} "suppressions=${SUPPORT}/lsan-ui.supp")
set(ENV{UBSAN_OPTIONS} "suppressions=${SUPPORT}/ubsan-ui.supp:$ENV{UBSAN_OPTIONS}")

set(failures "")
# run(expected-code stdout-regex stderr-regex stderr-must-not-match arguments...)
function(run code out err not_err)
  execute_process(COMMAND ${APP} ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE error
                  TIMEOUT 60)
  set(problem "")
  if(NOT result EQUAL code)
    string(APPEND problem " exit code ${result}, expected ${code};")
  endif()
  if(NOT output MATCHES "${out}")
    string(APPEND problem " standard output does not match '${out}';")
  endif()
  if(NOT error MATCHES "${err}")
    string(APPEND problem " standard error does not match '${err}';")
  endif()
  if(not_err AND error MATCHES "${not_err}")
    string(APPEND problem " standard error matches '${not_err}';")
  endif()
  if(problem)
    set(failures "${failures}\n${ARGN}:${problem}\n--- stdout:\n${output}\n--- stderr:\n${error}" PARENT_SCOPE)
  endif()
endfunction()

run(0 "^Usage: [^\n]*quoravex \\[OPTION\\]\\.\\.\\..*\n  -lesson-index ADDRESS +the address of the online lesson index\n.*  --version +" "^$" "" --help)
run(0 "^Usage: " "^$" "" -winW 900 -h)
run(0 "^Quoravex [0-9]+\\.[0-9]+\\.[0-9]+\n$" "^$" "" --version)
run(1 "" "unknown option --frobnicate ignored.*The display cannot be opened" "" --frobnicate -debug)
run(1 "" "The display cannot be opened" "unknown option" -- /no/such/dataset)
run(1 "" "The display cannot be opened" "unknown option" -url x-qrx://https/share.example.invalid/-x)

file(REMOVE_RECURSE "${scratch}")
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
