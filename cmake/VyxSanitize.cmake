# The "Sanitize" build type (scripts/test-sanitize, build-asan/): AddressSanitizer with leak
# detection and UndefinedBehaviorSanitizer over the whole tree. GCC's "undefined" leaves out
# float-cast-overflow (a double out of an integer's range converted to it), so it is named too.
#
# Built for a short build first: -Og compiles nearly as fast as -O0 and runs the suite faster;
# -g1 line tables are enough for symbolised reports (full -g costs a third more). Assertions stay
# on. GCC's maybe-uninitialized warnings are mostly false under the sanitizers (std::regex); the
# normal build keeps them.
#
# Every test, and every program a test starts, runs under options that make a report fatal and
# end the process with exit code 23, never a code a test expects. Reports go to the test's
# output; scripts/test-sanitize also looks for them in the log of the whole run, so a report
# from a background helper whose exit status nobody reads still fails the suite.

set(VYX_SANITIZE_FLAGS
    "-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow -fno-omit-frame-pointer")
foreach(lang C CXX)
    set(CMAKE_${lang}_FLAGS_SANITIZE "-Og -g1 ${VYX_SANITIZE_FLAGS} -Wno-maybe-uninitialized")
endforeach()
foreach(kind EXE SHARED MODULE)
    set(CMAKE_${kind}_LINKER_FLAGS_SANITIZE "-fsanitize=address,undefined,float-cast-overflow")
endforeach()

if(CMAKE_BUILD_TYPE STREQUAL "Sanitize")
    # CTest reads this file before it starts any test: the environment it sets reaches every test
    # and, through them, every child process (netns-run, the end-to-end scripts and programs).
    # Only LeakSanitizer reads the suppressions: AddressSanitizer refuses a file of leak entries.
    # The sanitizers split their options at blanks, "," and ":", which the tree's path may hold:
    # the path goes in quotes, and into this file as a bracket argument, which takes any text.
    set(suppressions "${CMAKE_SOURCE_DIR}/cmake/lsan-suppressions.txt")
    if(NOT suppressions MATCHES "\"")
        set(suppressions "\"${suppressions}\"")
    elseif(NOT suppressions MATCHES "'")
        set(suppressions "'${suppressions}'")
    else()
        message(FATAL_ERROR "The sanitizers cannot be given a path that holds both kinds of quotes: "
            "clone the tree into a folder whose path holds no \" or no ' (${CMAKE_SOURCE_DIR}).")
    endif()
    set(bracket "=")
    while(suppressions MATCHES "]${bracket}]")
        string(APPEND bracket "=")
    endwhile()
    file(WRITE "${CMAKE_BINARY_DIR}/SanitizerEnvironment.cmake"
        "set(ENV{ASAN_OPTIONS} \"detect_leaks=1:halt_on_error=1:exitcode=23:check_initialization_order=1\")\n"
        "set(ENV{UBSAN_OPTIONS} \"halt_on_error=1:exitcode=23:print_stacktrace=1\")\n"
        "set(ENV{LSAN_OPTIONS} [${bracket}[exitcode=23:suppressions=${suppressions}]${bracket}])\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${CMAKE_BINARY_DIR}/SanitizerEnvironment.cmake")
endif()

include("${CMAKE_CURRENT_LIST_DIR}/VyxTargets.cmake")

# The sanitized build exists for the suite: the demo and benchmark programs (never run by a test)
# are built only on request there (`cmake --build build-asan --target <name>`); the normal build
# keeps building them all. Called at the end of the top-level list file.
function(vyx_sanitize_skip_programs)
    if(NOT CMAKE_BUILD_TYPE STREQUAL "Sanitize")
        return()
    endif()
    vyx_all_targets(targets)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "EXECUTABLE" AND target MATCHES "(demo|gallery|bench)"
           AND NOT target MATCHES "^test_")
            set_target_properties(${target} PROPERTIES EXCLUDE_FROM_ALL ON)
        endif()
    endforeach()
endfunction()
