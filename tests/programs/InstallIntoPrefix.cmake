# Installs the build tree into a fresh prefix, as `cmake --install BUILD --prefix P` does
# for a user. Inputs: BUILD (the build folder), PREFIX (removed first).
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE error)
if(NOT code EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${code}):\n${output}\n${error}")
endif()
