# Shared build settings for our own targets.

# Warnings for our own code; errors in CI (PINFALL_WERROR).
function(pinfall_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
        -Wnon-virtual-dtor -Wcast-align -Woverloaded-virtual -Wnull-dereference)
    if(PINFALL_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# pinfall_library(NAME [sources...] DEPS [libs...])
# A static library of the engine or game, with the repository root on its include path.
function(pinfall_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
    add_library(${name} STATIC ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    pinfall_warnings(${name})
endfunction()

# pinfall_test(NAME SOURCES ... DEPS ... LABELS ... [TIMEOUT s] [ENVIRONMENT k=v...])
# One GoogleTest executable; every case becomes a CTest test carrying the labels.
function(pinfall_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS;LABELS;ENVIRONMENT" ${ARGN})
    if(NOT PINFALL_TESTS)
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
    pinfall_warnings(${name})
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    gtest_discover_tests(${name}
        WORKING_DIRECTORY "${CMAKE_BINARY_DIR}/tests"
        TEST_LIST ${name}_TESTS
        DISCOVERY_TIMEOUT 60)
    # The properties are applied by a script of our own that CTest reads after the discovered
    # list: handed through gtest_discover_tests, list values (two labels, two variables) are
    # split into separate arguments and every property after the first label is lost.
    set(environment "PINFALL_SOURCE_DIR=${PROJECT_SOURCE_DIR}" "PINFALL_BUILD_DIR=${CMAKE_BINARY_DIR}"
        ${ARG_ENVIRONMENT})
    set(script "${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake")
    file(WRITE "${script}"
        "if(${name}_TESTS)\n"
        "  set_tests_properties(\${${name}_TESTS} PROPERTIES\n"
        "    LABELS [==[${ARG_LABELS}]==] TIMEOUT ${ARG_TIMEOUT}\n"
        "    ENVIRONMENT [==[${environment}]==])\n"
        "endif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()
