# Shared helpers for the per-folder libraries and test executables.

# Every unit parses about 110,000 lines of Qt and standard headers for a few hundred of its own:
# compiled sixteen to a batch, a clean build takes less than half the time. On by default, so that
# scripts/build, scripts/run, scripts/test and CI build the same way; -DMOVANTA_UNITY=OFF compiles
# file by file (a changed source then recompiles alone). scripts/check-includes finds a source that
# compiles only inside its batch.
option(MOVANTA_UNITY "Compile the sources of each library and test executable in batches" ON)
# Larger batches instantiate the same templates fewer times: CI, which builds once, takes 32.
set(MOVANTA_UNITY_BATCH 16 CACHE STRING "Sources per batch")

# movanta_unity(<target>): batches of MOVANTA_UNITY_BATCH sources when MOVANTA_UNITY is on. File-local names
# must then be unique across the target (see the style guide). CMake keeps the generated moc, uic
# and rcc sources out of the batches; a source that includes its own "<name>.moc" may be in one.
function(movanta_unity target)
    if(MOVANTA_UNITY)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${MOVANTA_UNITY_BATCH})
    endif()
endfunction()

# Globbed source lists change without the autogen step noticing (its inputs are only the
# files it scanned before): when a target's list changes, drop its autogen stamp so that
# moc and uic run again.
function(movanta_autogen_track target sources)
    set(_list ${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt)
    string(REPLACE ";" "\n" _content "${sources}")
    set(_old "")
    if(EXISTS ${_list})
        file(READ ${_list} _old)
    endif()
    if(NOT _old STREQUAL "${_content}\n")
        file(WRITE ${_list} "${_content}\n")
        file(REMOVE ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp)
    endif()
endfunction()

# movanta_library(<name> DEPENDS <targets...> [EXCLUDE <regex...>])
# Collects every source below the current folder (new files need no CMake edit);
# paths matching an EXCLUDE regex belong to other targets of the folder.
function(movanta_library name)
    cmake_parse_arguments(ARG "" "" "DEPENDS;EXCLUDE" ${ARGN})
    file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
        ${CMAKE_CURRENT_SOURCE_DIR}/*.h
        ${CMAKE_CURRENT_SOURCE_DIR}/*.ui
        ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    list(FILTER _sources EXCLUDE REGEX "/main\\.cpp$")
    list(FILTER _sources EXCLUDE REGEX "/tools/")
    foreach(_rx ${ARG_EXCLUDE})
        list(FILTER _sources EXCLUDE REGEX "${_rx}")
    endforeach()
    add_library(${name} STATIC ${_sources})
    movanta_autogen_track(${name} "${_sources}")
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
    set_target_properties(${name} PROPERTIES AUTOUIC_SEARCH_PATHS ${CMAKE_CURRENT_SOURCE_DIR})
    movanta_unity(${name})
endfunction()

# movanta_test(<folder> LIBS <targets...> [ENVIRONMENT <NAME=value...>])
# One GoogleTest executable per folder of tests/; ctest runs each of its suites as a test of
# its own ("<folder>.<Suite>"), found when ctest starts (MovantaTestSuites.cmake). ENVIRONMENT
# adds to what every suite gets.
set(MOVANTA_SUITES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/MovantaTestSuites.cmake)
set(MOVANTA_TEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen;MOVANTA_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
if(MOVANTA_SANITIZE)
    # Any finding fails the test; leaks inside Qt and the MariaDB client are not ours. GCC 12's
    # runtime takes a dynamic TLS block whose address ends in a certain offset for an old glibc's and
    # reads before it, which at times ends the leak check at exit with a crash of its own
    # ("Tracer caught signal 11") after every test passed: its TLS interception stays off.
    list(APPEND MOVANTA_TEST_ENVIRONMENT
        "ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0"
        "UBSAN_OPTIONS=print_stacktrace=1"
        "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/sanitizer/lsan.supp:print_suppressions=0")
endif()
function(movanta_test folder)
    cmake_parse_arguments(ARG "" "" "LIBS;ENVIRONMENT" ${ARGN})
    file(GLOB_RECURSE _sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    set(_target test_${folder})
    add_executable(${_target} ${_sources} ${CMAKE_SOURCE_DIR}/tests/support/main/test_main.cpp)
    movanta_autogen_track(${_target} "${_sources}")
    target_link_libraries(${_target} PRIVATE movanta_testsupport ${ARG_LIBS})
    movanta_unity(${_target})

    set(_environment ${MOVANTA_TEST_ENVIRONMENT} ${ARG_ENVIRONMENT})
    set(_include ${CMAKE_CURRENT_BINARY_DIR}/${_target}_include.cmake)
    file(GENERATE OUTPUT ${_include} CONTENT
"set(MOVANTA_SUITES_EXECUTABLE [==[$<TARGET_FILE:${_target}>]==])
set(MOVANTA_SUITES_PREFIX [==[${folder}]==])
set(MOVANTA_SUITES_FILE [==[${CMAKE_CURRENT_BINARY_DIR}/${_target}_suites.cmake]==])
set(MOVANTA_SUITES_ENVIRONMENT [==[${_environment}]==])
set(MOVANTA_SUITES_TIMEOUT 300)
set(MOVANTA_SUITES_INCLUDER [==[${_include}]==])
set(MOVANTA_SUITES_CMAKE [==[${CMAKE_COMMAND}]==])
include([==[${MOVANTA_SUITES_SCRIPT}]==])
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_include})
endfunction()
