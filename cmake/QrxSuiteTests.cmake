# Run by ctest (through the include file qrx_discover_suites writes): lists the tests
# of one GoogleTest executable and registers one ctest test per test suite, so the
# tests of a suite share one process (its SetUpTestSuite, its window system, its
# loaded datasets). Inputs: EXECUTABLE, EXECUTOR (may be empty), FILTER (a
# --gtest_filter pattern, may be empty), TIMEOUT_SECONDS (listing), PROPERTIES (the
# ctest properties of every suite), PER_TEST (one process per test instead), PER_TEST_SUITES (suites whose tests each get a
# process of their own), CTEST_FILE (written, then included by the caller).

set(filter_argument)
if(FILTER)
  set(filter_argument "--gtest_filter=${FILTER}")
endif()
execute_process(
  COMMAND ${EXECUTOR} ${EXECUTABLE} --gtest_list_tests ${filter_argument}
  TIMEOUT ${TIMEOUT_SECONDS}
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the tests of ${EXECUTABLE} failed (${result}):\n${listing}")
endif()

# Test names never hold ';' or brackets; keep lines apart.
string(REPLACE ";" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites)
set(suite)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( *#.*)?$")
    set(suite ${CMAKE_MATCH_1})
    if(NOT suite MATCHES "^DISABLED_")
      list(APPEND suites ${suite})
      set(tests_${suite})
    endif()
  elseif(line MATCHES "^  ([^ ]+)" AND suite)
    list(APPEND tests_${suite} "${suite}.${CMAKE_MATCH_1}")
  endif()
endforeach()

set(script "")
foreach(suite IN LISTS suites)
  list(FIND PER_TEST_SUITES "${suite}" listed)
  if(PER_TEST OR NOT listed EQUAL -1)
    # One process per test: tests that need a fresh process.
    foreach(test IN LISTS tests_${suite})
      string(APPEND script "add_test([==[${test}]==] ${EXECUTOR} [==[${EXECUTABLE}]==] [==[--gtest_filter=${test}]==])\n")
      string(APPEND script "set_tests_properties([==[${test}]==] PROPERTIES ${PROPERTIES})\n")
    endforeach()
    continue()
  endif()
  if(FILTER)
    # Only the listed tests of the suite: the filter may leave some out.
    list(JOIN tests_${suite} ":" selection)
  else()
    set(selection "${suite}.*")
  endif()
  string(APPEND script "add_test([==[${suite}]==] ${EXECUTOR} [==[${EXECUTABLE}]==] [==[--gtest_filter=${selection}]==])\n")
  string(APPEND script "set_tests_properties([==[${suite}]==] PROPERTIES ${PROPERTIES})\n")
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
