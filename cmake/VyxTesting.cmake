# Test helpers shared by every folder.
#
# vyx_add_test(<name>
#     SOURCES <files...>
#     [LIBS <targets...>]
#     [MAIN plain|core|gui]     which main() to link: plain GoogleTest (default), a QCoreApplication,
#                               or a QApplication on the offscreen platform
#     [NETNS]                   run inside a private network namespace (anything that sends)
#     [TIMEOUT <seconds>]       default 300
#     [ENVIRONMENT <VAR=value...>]
#     [LABELS <labels...>]
#     [ARGS <arguments...>])      passed to the executable, e.g. a --gtest_filter
#
# One CTest test per executable: an executable groups the cases of one area.
#
# vyx_add_test_run(<name> FROM <area> [NETNS] [ARGS <arguments...>] [TIMEOUT <seconds>])
#     a further CTest test that runs the executable of vyx_add_test(<area>) with other
#     arguments, as that test does: cases that need properties of their own (a skip that CTest
#     shows, a lock) without holding back the area's other cases. NETNS runs it under
#     scripts/netns-run also where the area's test is not: for a user that namespace's root may
#     mount there.

set(VYX_NETNS_RUN "${CMAKE_SOURCE_DIR}/scripts/netns-run" CACHE FILEPATH
    "Runs a command inside a fresh private network namespace")
set(VYX_TEST_OUTPUT_DIR "${CMAKE_BINARY_DIR}/tests")
# Where every test keeps its files instead of the user's own folders: temporary files, the runtime
# folder and settings (Qt's file dialog notes its folders in QtProject.conf there). Tests
# registered with add_test name them in their ENVIRONMENT as well.
set(VYX_TEST_FOLDERS
    "XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/tests/xdg-runtime"
    "XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/tests/xdg-config"
    "VYX_TEST_TMPDIR=${CMAKE_BINARY_DIR}/tests/tmp")

function(vyx_add_test name)
    cmake_parse_arguments(T "NETNS" "MAIN;TIMEOUT" "SOURCES;LIBS;ENVIRONMENT;LABELS;ARGS" ${ARGN})
    if(NOT T_MAIN)
        set(T_MAIN plain)
    endif()
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()

    # The executable is test_<name>; the CTest test is <name>.
    set(exe test_${name})
    add_executable(${exe} ${T_SOURCES})
    set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${VYX_TEST_OUTPUT_DIR}")
    target_link_libraries(${exe} PRIVATE vyx_test_main_${T_MAIN} vyx_testsupport ${T_LIBS})
    # A test program's own sources build unoptimised: optimising them costs more than half of
    # their compile time in the normal build (a tenth in the sanitized one) and saves next to
    # nothing when the suite runs; the libraries under test keep their optimisation.
    target_compile_options(${exe} PRIVATE $<$<CONFIG:RelWithDebInfo,Sanitize>:-O0>)

    set(env
        "QT_QPA_PLATFORM=offscreen"
        "TZ=UTC"
        ${VYX_TEST_FOLDERS}
        ${T_ENVIRONMENT})

    if(T_NETNS)
        list(APPEND T_LABELS netns)
    endif()
    _vyx_register_test(${name} ${exe} "${T_NETNS}" ${T_TIMEOUT} "${env}" "${T_LABELS}" ${T_ARGS})
    set_property(TARGET ${exe} PROPERTY VYX_TEST_NETNS ${T_NETNS})
    set_property(TARGET ${exe} PROPERTY VYX_TEST_ENVIRONMENT "${env}")
    set_property(TARGET ${exe} PROPERTY VYX_TEST_LABELS "${T_LABELS}")
endfunction()

function(vyx_add_test_run name)
    cmake_parse_arguments(T "NETNS" "FROM;TIMEOUT" "ARGS" ${ARGN})
    set(exe test_${T_FROM})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 300)
    endif()
    get_target_property(netns ${exe} VYX_TEST_NETNS)
    get_target_property(env ${exe} VYX_TEST_ENVIRONMENT)
    get_target_property(labels ${exe} VYX_TEST_LABELS)
    if(T_NETNS AND NOT netns)
        set(netns TRUE)
        list(APPEND labels netns)
    endif()
    _vyx_register_test(${name} ${exe} "${netns}" ${T_TIMEOUT} "${env}" "${labels}" ${T_ARGS})
endfunction()

# The CTest test that runs the executable with the arguments after the labels, inside a private
# network namespace when netns is true.
function(_vyx_register_test name exe netns timeout env labels)
    if(netns)
        add_test(NAME ${name} COMMAND "${VYX_NETNS_RUN}" $<TARGET_FILE:${exe}> ${ARGN})
    else()
        add_test(NAME ${name} COMMAND $<TARGET_FILE:${exe}> ${ARGN})
    endif()
    # A case this machine lacks a right, a device or a tool for (VYX_SKIP_UNAVAILABLE) shows the
    # test as skipped, when no case failed (testsupport/Unavailable.h).
    set_tests_properties(${name} PROPERTIES
        TIMEOUT ${timeout}
        ENVIRONMENT "${env}"
        LABELS "${labels}"
        SKIP_RETURN_CODE 77)
endfunction()

file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/tests/xdg-runtime" "${CMAKE_BINARY_DIR}/tests/xdg-config"
    "${CMAKE_BINARY_DIR}/tests/tmp")
file(CHMOD "${CMAKE_BINARY_DIR}/tests/xdg-runtime" DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
