# Compile options every target of the project shares.
add_library(qrx_options INTERFACE)
target_compile_options(qrx_options INTERFACE -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wno-unused-parameter)
option(QRX_WERROR "Treat compiler warnings as errors" OFF)
if(QRX_WERROR)
  target_compile_options(qrx_options INTERFACE -Werror)
endif()
target_include_directories(qrx_options INTERFACE
  ${PROJECT_SOURCE_DIR}/Framework
  ${PROJECT_SOURCE_DIR}
  ${PROJECT_SOURCE_DIR}/deps/json11)
if(QRX_SANITIZE)
  target_compile_options(qrx_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(qrx_options INTERFACE -fsanitize=address,undefined)
endif()
if(QRX_TSAN)
  target_compile_options(qrx_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(qrx_options INTERFACE -fsanitize=thread)
endif()

# qrx_library(<target> <folder> [DEPS <targets>...])
# One library per folder; every source below the folder belongs to it. A folder
# that holds only headers (or nothing yet) gives an interface library.
function(qrx_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/${dir}/*.c)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC qrx_options ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE qrx_options ${ARG_DEPS})
  endif()
endfunction()

# qrx_test(<folder under tests/> [UI] [WEB] DEPS <targets>...)
# One GoogleTest executable per folder, named test_<folder>. UI tests open
# windows: each runs under its own Xvfb server (tests/support/run-xvfb.sh), carries
# the label "ui" and may save screenshots into QRX_SCREENSHOT_DIR. WEB tests start
# web-engine processes, which take much memory: few of them run at once.
function(qrx_test dir)
  cmake_parse_arguments(ARG "UI;WEB" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" name "test_${dir}")
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE qrx_options ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  target_compile_definitions(${name} PRIVATE
    QRX_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    QRX_RESOURCES_DIR="${PROJECT_SOURCE_DIR}/resources")
  set(ui_properties)
  if(ARG_UI)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR ${PROJECT_SOURCE_DIR}/tests/support/run-xvfb.sh)
    target_compile_definitions(${name} PRIVATE QRX_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
    list(APPEND ui_properties LABELS ui)
  endif()
  if(ARG_WEB)
    list(APPEND ui_properties RESOURCE_LOCK web_engine)
  endif()
  # QRX_PHANTOM_DIR: the generated phantom datasets (tools/phantom).
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QRX_RESOURCES_DIR=${PROJECT_SOURCE_DIR}/resources"
               ENVIRONMENT_MODIFICATION "QRX_PHANTOM_DIR=set:${CMAKE_BINARY_DIR}/phantom"
               ${ui_properties})
endfunction()
