# Compile options every target of the project shares.
add_library(qrx_options INTERFACE)
# -pthread everywhere (some libraries' flags bring it in anyway): a precompiled header
# is only used by translation units compiled with the flags it was made with.
target_compile_options(qrx_options INTERFACE -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wno-unused-parameter -pthread)
option(QRX_WERROR "Treat compiler warnings as errors" OFF)
if(QRX_WERROR)
  target_compile_options(qrx_options INTERFACE -Werror)
endif()
if(QRX_SANITIZE)
  # A target with the property QRX_UNCHECKED (the test programs' own sources) is
  # compiled without the checks but links the runtime, and runs on the checked
  # libraries: the checks cost about as much compile time as the sources
  # themselves, and what they are there for is the code under test. Such sources
  # see QRX_ASAN_RUNTIME where they ask the runtime for its figures.
  set(checked $<NOT:$<BOOL:$<TARGET_PROPERTY:QRX_UNCHECKED>>>)
  target_compile_options(qrx_options INTERFACE
    $<${checked}:-fsanitize=address,undefined> $<${checked}:-fno-sanitize-recover=undefined>
    -fno-omit-frame-pointer)
  target_compile_definitions(qrx_options INTERFACE $<$<NOT:${checked}>:QRX_ASAN_RUNTIME>)
  target_link_options(qrx_options INTERFACE -fsanitize=address,undefined)
  # The sanitizers' per-check data makes a position-independent test executable
  # carry millions of relative relocations: the loader spent about two seconds of
  # CPU on them at every start, and the tests start one process per suite.
  target_link_options(qrx_options INTERFACE $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
  # The sanitizer runtime's own defaults, in every program: they hold however it is started.
  target_sources(qrx_options INTERFACE
    $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:${CMAKE_CURRENT_LIST_DIR}/SanitizerDefaults.cpp>)
endif()
if(QRX_TSAN)
  target_compile_options(qrx_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(qrx_options INTERFACE -fsanitize=thread)
  # ThreadSanitizer's options and the suppressions of tests/support/tsan.supp, built
  # into every program: they hold however it is started.
  set(QRX_TSAN_SUPPRESSIONS_FILE ${PROJECT_SOURCE_DIR}/tests/support/tsan.supp)
  file(READ ${QRX_TSAN_SUPPRESSIONS_FILE} QRX_TSAN_SUPPRESSIONS)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QRX_TSAN_SUPPRESSIONS_FILE})
  configure_file(${CMAKE_CURRENT_LIST_DIR}/ThreadSanitizerDefaults.cpp.in
    ${CMAKE_BINARY_DIR}/ThreadSanitizerDefaults.cpp @ONLY)
  target_sources(qrx_options INTERFACE
    $<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:${CMAKE_BINARY_DIR}/ThreadSanitizerDefaults.cpp>)
  # The test programs of the tree, which its build preset builds.
  add_custom_target(tsan_tests)
endif()
# lld links the large sanitised test executables in about a quarter of the processor
# time ld.bfd takes (scripts/install-deps installs it).
find_program(QRX_LLD ld.lld)
if(QRX_LLD AND (QRX_SANITIZE OR QRX_TSAN))
  target_link_options(qrx_options INTERFACE -fuse-ld=lld)
endif()

# Precompiled headers: the standard library headers that most sources include are
# compiled once per build tree, in qrx_pch_std, and every library, tool and benchmark
# reuses them; the test executables reuse qrx_pch_test, which adds GoogleTest. Only
# standard and third-party headers go in: a framework header in a shared precompiled
# header would be visible to the libraries below it and hide an include pointing up.
set(QRX_PCH_STD_HEADERS
  <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstdlib> <cstring>
  <filesystem> <functional> <limits> <map> <memory> <mutex> <optional> <set>
  <stdexcept> <string> <string_view> <thread> <utility> <vector>)

# qrx_pch(<target> HEADERS <headers>... [DEPS <targets>...])
# An object library that only compiles a precompiled header for other targets to
# reuse (target_precompile_headers REUSE_FROM); DEPS give it the compile flags of the targets that reuse it.
function(qrx_pch name)
  cmake_parse_arguments(ARG "" "" "HEADERS;DEPS" ${ARGN})
  set(source ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
  file(CONFIGURE OUTPUT ${source} CONTENT "// Compiles the precompiled header that other targets reuse.\n")
  add_library(${name} OBJECT ${source})
  target_link_libraries(${name} PRIVATE qrx_options ${ARG_DEPS})
  list(TRANSFORM ARG_HEADERS REPLACE "(.+)" "$<$<COMPILE_LANGUAGE:CXX>:\\1>")
  target_precompile_headers(${name} PRIVATE ${ARG_HEADERS})
endfunction()
qrx_pch(qrx_pch_std HEADERS ${QRX_PCH_STD_HEADERS})

# qrx_include_root(<target> <scope> <folder> <include name>)
# Gives <target> an include root of its own in the build tree that holds one
# symbolic link, <include name> -> <folder> (relative to the project), so that
# `#include "<include name>/..."` finds the folder's headers and nothing beside
# them. A target sees only the roots of the targets it links: an include that
# points up the layers fails to compile.
function(qrx_include_root target scope folder include_name)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  get_filename_component(link_parent ${root}/${include_name} DIRECTORY)
  file(MAKE_DIRECTORY ${link_parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${include_name} SYMBOLIC)
  target_include_directories(${target} ${scope} ${root})
endfunction()

# qrx_include_check(<target> FOLDERS <folders>... [EXCLUDE <folder>])
# Makes building <target> refuse an include that leaves its folders (relative to the
# project) by a relative path ("../views/cDissectionArea.h"): the include roots
# decide what a library sees, and such a path goes around them. The sources and
# headers below the folders (but not below EXCLUDE) are scanned before <target> builds
# (before its consumers, for an interface library) and again when one changes.
function(qrx_include_check target)
  cmake_parse_arguments(ARG "" "EXCLUDE" "FOLDERS" ${ARGN})
  set(files)
  set(folders)
  foreach(folder ${ARG_FOLDERS})
    set(folder ${PROJECT_SOURCE_DIR}/${folder})
    file(GLOB_RECURSE folder_files CONFIGURE_DEPENDS
      ${folder}/*.cpp ${folder}/*.c ${folder}/*.h ${folder}/*.hpp)
    list(APPEND files ${folder_files})
    list(APPEND folders ${folder})
  endforeach()
  if(ARG_EXCLUDE)
    list(FILTER files EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/${ARG_EXCLUDE}/")
  endif()
  set(check ${CMAKE_BINARY_DIR}/include-check/${target})
  list(JOIN files "\n" file_lines)
  list(JOIN folders "\n" folder_lines)
  file(CONFIGURE OUTPUT ${check}.files CONTENT "${file_lines}\n")
  file(CONFIGURE OUTPUT ${check}.folders CONTENT "${folder_lines}\n")
  set(script ${PROJECT_SOURCE_DIR}/cmake/CheckRelativeIncludes.cmake)
  add_custom_command(OUTPUT ${check}.stamp
    COMMAND ${CMAKE_COMMAND} -DFILES=${check}.files -DFOLDERS=${check}.folders -DSTAMP=${check}.stamp -P ${script}
    DEPENDS ${files} ${script} ${check}.files ${check}.folders
    COMMENT "Checking the relative includes of ${target}" VERBATIM)
  add_custom_target(${target}_include_check DEPENDS ${check}.stamp)
  add_dependencies(${target} ${target}_include_check)
endfunction()

# qrx_library(<target> <folder> [EXCLUDE <subfolder>] [DEPS <targets>...])
# One library per folder; every source below the folder belongs to it, except
# those below EXCLUDE (a subfolder that is a library of its own). A folder
# that holds only headers (or nothing yet) gives an interface library. Framework
# headers are included from the Framework folder ("core/cString.h"), the
# stand-ins from the project root ("platform/gpu/Device.h"), third-party shims
# under deps/ plainly ("json11.hpp").
function(qrx_library name dir)
  cmake_parse_arguments(ARG "" "EXCLUDE" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/${dir}/*.c)
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/${dir}/${ARG_EXCLUDE}/")
  endif()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_precompile_headers(${name} REUSE_FROM qrx_pch_std)
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_link_libraries(${name} ${scope} qrx_options ${ARG_DEPS})
  if(dir MATCHES "^deps/")
    target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR}/${dir})
  else()
    string(REGEX REPLACE "^Framework/" "" include_name ${dir})
    qrx_include_root(${name} ${scope} ${dir} ${include_name})
    set(exclude)
    if(ARG_EXCLUDE)
      set(exclude EXCLUDE ${dir}/${ARG_EXCLUDE})
    endif()
    qrx_include_check(${name} FOLDERS ${dir} ${exclude})
  endif()
endfunction()

# qrx_app_layer(<target> FOLDERS <folders>... [DEPS <targets>...])
# One layer of the application: the sources of several folders of app/, whose
# headers are included as "app/<folder>/...". The layer's include root holds a
# link for each of its folders only, so a layer sees its own folders and those of
# the layers it links: an include of a higher layer's header fails to compile.
function(qrx_app_layer name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPS" ${ARGN})
  set(sources)
  foreach(folder ${ARG_FOLDERS})
    file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/app/${folder}/*.cpp)
    list(APPEND sources ${folder_sources})
  endforeach()
  add_library(${name} STATIC ${sources})
  target_precompile_headers(${name} REUSE_FROM qrx_pch_std)
  target_link_libraries(${name} PUBLIC qrx_options ${ARG_DEPS})
  set(folders)
  foreach(folder ${ARG_FOLDERS})
    qrx_include_root(${name} PUBLIC app/${folder} app/${folder})
    list(APPEND folders app/${folder})
  endforeach()
  qrx_include_check(${name} FOLDERS ${folders})
endfunction()

# The tests that run again under ThreadSanitizer: those whose suite or test name holds
# one of these words (threads, locks, the main loop, concurrent use and the scenes
# drawn while data loads).
set(QRX_TSAN_TESTS MainLoop MainThread Thread Mutex Concurrent Partitioned Timer FutureAction
  Progress DownloadManager EventBase StreamedVolume SliceImageGenerator ModelLoader DatasetModels
  SceneOwnerTest SceneRelease NodeTreeTest MetalRendererTest RendererFrame ThreeDScene BodyScene TriangleRayIndex
  CrossSectionScene.)
# The test programs the ThreadSanitizer tree declares (folders under tests/); it
# declares no other, so that no program of its tests is left unbuilt.
set(QRX_TSAN_PROGRAMS platform/foundation core utilities networking imaging geometry graphics volumeapp)

# qrx_tsan_sources(<list variable>)
# Keeps, of a test executable's sources, the files that hold a test named by
# QRX_TSAN_TESTS and the files that hold no test (fixtures and helpers), so the
# ThreadSanitizer tree compiles only what it runs.
function(qrx_tsan_sources var)
  list(TRANSFORM QRX_TSAN_TESTS REPLACE "\\.$" "," OUTPUT_VARIABLE words)
  list(JOIN words "|" words)
  set(kept)
  foreach(source ${${var}})
    file(STRINGS ${source} tests REGEX "^(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\\(")
    if(NOT tests OR tests MATCHES "${words}")
      list(APPEND kept ${source})
    endif()
  endforeach()
  set(${var} ${kept} PARENT_SCOPE)
endfunction()

# qrx_discover_suites(<test executable> <executor> <gtest filter> <ctest properties> <per test>)
# Registers the executable's tests with ctest one test suite at a time (the tests of
# a suite run in one process and share its set-up), listing them when ctest runs, as
# gtest_discover_tests' PRE_TEST mode does. An executable not built yet registers
# <name>_NOT_BUILT, which fails. With <per test> true each test runs in a process of its own,
# as do the tests of the suites named in QRX_PROGRAM_SUITES.
# The executable's tests named in QRX_FLAKY_TESTS (<executable>:<ctest test>) get the label
# "flaky" beside <labels>; those in QRX_BARE_DISPLAY_TESTS run on a bare X server
# (QRX_XVFB_BARE: no window manager, no session bus).
function(qrx_discover_suites name executor filter properties per_test labels)
  set(ctest_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake)
  set(flaky_script)
  set(flaky_labels ${labels} flaky)
  foreach(entry ${QRX_FLAKY_TESTS})
    if(entry MATCHES "^${name}:(.+)$")
      string(APPEND flaky_script "set_tests_properties([==[${CMAKE_MATCH_1}]==] PROPERTIES LABELS [==[${flaky_labels}]==])\n")
    endif()
  endforeach()
  foreach(entry ${QRX_DISABLED_TESTS})
    if(entry MATCHES "^${name}:(.+)$")
      string(APPEND flaky_script "set_tests_properties([==[${CMAKE_MATCH_1}]==] PROPERTIES DISABLED TRUE)\n")
    endif()
  endforeach()
  foreach(entry ${QRX_BARE_DISPLAY_TESTS})
    if(entry MATCHES "^${name}:(.+)$")
      string(APPEND flaky_script "set_tests_properties([==[${CMAKE_MATCH_1}]==] PROPERTIES ENVIRONMENT_MODIFICATION [==[QRX_PHANTOM_DIR=set:${QRX_PHANTOM_DIR};QRX_XVFB_BARE=set:1]==])\n")
    endif()
  endforeach()
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_include.cmake)
  # Listing a large sanitised executable on a loaded machine takes a while.
  file(GENERATE OUTPUT ${include_file} CONTENT "set(EXECUTABLE [==[$<TARGET_FILE:${name}>]==])
if(NOT EXISTS \"\${EXECUTABLE}\")
  add_test(${name}_NOT_BUILT ${name}_NOT_BUILT)
  return()
endif()
if(NOT EXISTS [==[${ctest_file}]==] OR \"\${EXECUTABLE}\" IS_NEWER_THAN [==[${ctest_file}]==])
  set(EXECUTOR [==[${executor}]==])
  set(FILTER [==[${filter}]==])
  set(TIMEOUT_SECONDS 120)
  set(PER_TEST ${per_test})
  set(PER_TEST_SUITES [==[${QRX_PROGRAM_SUITES}]==])
  set(PROPERTIES [===[${properties}]===])
  set(CTEST_FILE [==[${ctest_file}]==])
  include([==[${PROJECT_SOURCE_DIR}/cmake/QrxSuiteTests.cmake]==])
endif()
include([==[${ctest_file}]==])
${flaky_script}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

option(QRX_UNITY_TESTS "Compile each test executable's sources in batches" OFF)
set(QRX_UNITY_BATCH_SIZE 8 CACHE STRING "Test sources compiled together in one batch")

# qrx_test(<folder under tests/> [UI] [WEB] [PER_TEST] DEPS <targets>...)
# One GoogleTest executable per folder, named test_<folder>. UI tests open
# windows: each runs under its own Xvfb server (tests/support/run-xvfb.sh), carries
# the label "ui" and may save screenshots into QRX_SCREENSHOT_DIR. WEB tests start
# web-engine processes, which take much memory: few of them run at once.
function(qrx_test dir)
  cmake_parse_arguments(ARG "UI;WEB;PER_TEST" "EXCLUDE" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${ARG_EXCLUDE}/")
  endif()
  if(QRX_TSAN)
    if(NOT dir IN_LIST QRX_TSAN_PROGRAMS)
      return()
    endif()
    qrx_tsan_sources(sources)
  endif()
  if(NOT sources)
    return()
  endif()
  string(REPLACE "/" "_" name "test_${dir}")
  add_executable(${name} ${sources})
  set_target_properties(${name} PROPERTIES QRX_UNCHECKED ON)
  if(QRX_TSAN)
    add_dependencies(tsan_tests ${name})
  endif()
  target_link_libraries(${name} PRIVATE qrx_options ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_precompile_headers(${name} REUSE_FROM qrx_pch_test)
  if(QRX_UNITY_TESTS AND NOT ARG_UI)
    # Each test source instantiates much the same GoogleTest, standard library and
    # framework templates; compiled in batches they are generated once per batch.
    # A batch's sources are included files to the compiler, which then warns of the
    # fixtures' anonymous namespaces as if they sat in a header. Window tests stay
    # apart: the X11 headers they include define macros (None, Status ...) that
    # would break the framework headers of the sources after them in a batch; so
    # do the sources in QRX_UNITY_APART (relative to tests/), whose helpers share
    # a name with another source's.
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${QRX_UNITY_BATCH_SIZE})
    target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    foreach(source ${sources})
      file(RELATIVE_PATH relative ${CMAKE_CURRENT_SOURCE_DIR} ${source})
      if(relative IN_LIST QRX_UNITY_APART)
        set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  target_compile_definitions(${name} PRIVATE
    QRX_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data"
    QRX_RESOURCES_DIR="${PROJECT_SOURCE_DIR}/resources")
  # The software rasteriser draws on the submitting thread, as under the window
  # tests' X server: no rasteriser thread is left running at exit, where
  # LeakSanitizer's stop-the-world crashed now and then while scanning them.
  set(properties "ENVIRONMENT [==[QRX_RESOURCES_DIR=${PROJECT_SOURCE_DIR}/resources;LP_NUM_THREADS=0]==] ENVIRONMENT_MODIFICATION [==[QRX_PHANTOM_DIR=set:${QRX_PHANTOM_DIR}]==] TIMEOUT 480")
  set(executor)
  set(labels)
  if(ARG_UI)
    set(executor ${PROJECT_SOURCE_DIR}/tests/support/run-xvfb.sh)
    target_sources(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/FailureScreenshot.cpp)
    target_compile_definitions(${name} PRIVATE QRX_SCREENSHOT_DIR="${CMAKE_BINARY_DIR}/screenshots")
    set(labels ui)
  endif()
  if(ARG_WEB)
    string(APPEND properties " RESOURCE_LOCK web_engine")
  endif()
  set(filter)
  if(QRX_TSAN)
    list(TRANSFORM QRX_TSAN_TESTS REPLACE "(.+)" "*\\1*" OUTPUT_VARIABLE patterns)
    list(JOIN patterns ":" filter)
  endif()
  if(labels)
    string(APPEND properties " LABELS ${labels}")
  endif()
  qrx_discover_suites(${name} "${executor}" "${filter}" "${properties}" ${ARG_PER_TEST} "${labels}")
endfunction()
