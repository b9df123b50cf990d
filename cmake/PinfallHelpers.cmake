# Shared build settings for our own targets.

# Warnings for our own code; errors only where PINFALL_WERROR is on (the presets, CI).
function(pinfall_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
        -Wnon-virtual-dtor -Wcast-align -Woverloaded-virtual)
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
# One GoogleTest executable; every case becomes a CTest test carrying the labels. Cases are
# listed from the executable when ctest runs (cmake/PinfallCTestDiscover.cmake).
function(pinfall_test name)
    cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS;LABELS;ENVIRONMENT" ${ARGN})
    if(NOT PINFALL_TESTS)
        return()
    endif()
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
    pinfall_warnings(${name})
    # The ThreadSanitizer run builds only the tests it runs (`pinfall_tsan_tests`).
    if("tsan" IN_LIST ARG_LABELS)
        if(NOT TARGET pinfall_tsan_tests)
            add_custom_target(pinfall_tsan_tests)
        endif()
        add_dependencies(pinfall_tsan_tests ${name})
    endif()
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    set(environment "PINFALL_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
        "PINFALL_BUILD_DIR=${CMAKE_BINARY_DIR}" ${ARG_ENVIRONMENT})
    set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${name}_discover.cmake")
    file(GENERATE OUTPUT "${include_file}" CONTENT
"set(PF_EXE [==[$<TARGET_FILE:${name}>]==])
set(PF_LABELS [==[${ARG_LABELS}]==])
set(PF_TIMEOUT ${ARG_TIMEOUT})
set(PF_WORKDIR [==[${CMAKE_BINARY_DIR}/tests]==])
set(PF_ENVIRONMENT [==[${environment}]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/PinfallCTestDiscover.cmake]==])
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
