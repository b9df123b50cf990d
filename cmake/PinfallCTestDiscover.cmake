# Run by ctest: lists the cases of one GoogleTest executable and adds each as a test with the
# labels, timeout, folder and environment its pinfall_test() call gave.
if(NOT EXISTS "${PF_EXE}")
    # Carries the labels, so a filtered run still reports a program that was never built.
    add_test(NAME "${PF_EXE}_NOT_BUILT" COMMAND "${PF_EXE}")
    set_tests_properties("${PF_EXE}_NOT_BUILT" PROPERTIES LABELS "${PF_LABELS}")
    return()
endif()
execute_process(COMMAND "${PF_EXE}" --gtest_list_tests
    OUTPUT_VARIABLE listing RESULT_VARIABLE result TIMEOUT 60)
if(NOT result EQUAL 0)
    add_test(NAME "${PF_EXE}_LIST_FAILED" COMMAND "${PF_EXE}" --gtest_list_tests)
    return()
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
foreach(line IN LISTS lines)
    string(REGEX REPLACE " *#.*$" "" line "${line}")
    if(line STREQUAL "")
        continue()
    endif()
    if(line MATCHES "^  +(.+)$")
        set(test "${suite}${CMAKE_MATCH_1}")
        add_test("${test}" "${PF_EXE}" "--gtest_filter=${test}")
        set_tests_properties("${test}" PROPERTIES
            LABELS "${PF_LABELS}"
            TIMEOUT "${PF_TIMEOUT}"
            WORKING_DIRECTORY "${PF_WORKDIR}"
            ENVIRONMENT "${PF_ENVIRONMENT}"
            SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
    else()
        set(suite "${line}")
    endif()
endforeach()
