# Runs the exit-status demo once per case and checks the process exit code, that
# nothing is printed on standard output and, for failures, the logged message.
# A case: arguments (joined by ","), expected exit code, expected text on
# standard error (or "-").
set(cases
  "-status,1|0|-"
  "-status,2|1|-"
  "-status,3|2|-"
  "-status,4|0|-"
  "-status,7|255|-"
  "-status,0|255|-"
  "-throw,framework|1|Error - framework failure"
  "-throw,standard|1|Error - standard failure"
  "-throw,string|1|Error - string failure"
  "-throw|1|Error - Unknown failure")

foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 arguments)
  list(GET fields 1 expected_code)
  list(GET fields 2 expected_error)
  string(REPLACE "," ";" arguments "${arguments}")
  execute_process(COMMAND ${DEMO} ${arguments}
    RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE error)
  string(STRIP "${output}" output)
  if(NOT code EQUAL expected_code)
    message(FATAL_ERROR "${arguments}: exit code ${code}, expected ${expected_code}\n${error}")
  endif()
  if(NOT output STREQUAL "")
    message(FATAL_ERROR "${arguments}: printed '${output}' on standard output")
  endif()
  if(NOT expected_error STREQUAL "-")
    string(FIND "${error}" "${expected_error}" found)
    if(found EQUAL -1)
      message(FATAL_ERROR "${arguments}: '${expected_error}' missing from standard error:\n${error}")
    endif()
  endif()
endforeach()
