# zorvan_add_test(<target> SOURCES <files...> LIBRARIES <libs...>)
# A GoogleTest program, named tests_<area>[_<part>], whose cases CTest lists one by one; Qt runs
# offscreen.
function(zorvan_add_test target)
  if(NOT target MATCHES "^tests_[a-z]+(_[a-z]+)*$")
    message(FATAL_ERROR "A test program is named tests_<area>[_<part>] in lower case, not ${target}")
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBRARIES" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBRARIES} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    ZORVAN_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ZORVAN_BINARY_DIR="${PROJECT_BINARY_DIR}"
    ZORVAN_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    # A case that hangs (a modal window nobody answers) fails instead of stalling the run.
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
endfunction()
