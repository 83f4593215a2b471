# Read by ctest as it starts (a TEST_INCLUDE_FILES script): one ctest test per GoogleTest suite,
# named "Suite.*" after the filter it runs, so `ctest -R Suite` and `-E '^Package\.'` pick as they
# read. A test of its own for each case would start the sanitized test program once per case, and
# that start-up (half a second of loading and relocating a 200 MB program) was about a third of
# the suite's time; within a suite the cases share a process as GoogleTest runs them anyway.
#
# Set by the including file: SKORVANE_TEST_PROGRAM, SKORVANE_TEST_ENV (the environment, as a list),
# SKORVANE_TEST_COSTS (the long suites' seconds, "Suite=seconds" each).
if(NOT EXISTS "${SKORVANE_TEST_PROGRAM}")
  add_test(skorvane_tests_NOT_BUILT "${SKORVANE_TEST_PROGRAM}")
  return()
endif()

execute_process(
  COMMAND "${SKORVANE_TEST_PROGRAM}" --gtest_list_tests
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE listing_error
  RESULT_VARIABLE listed
  TIMEOUT 120)
if(NOT listed EQUAL 0)
  # A test that fails with the reason, rather than a suite that silently runs nothing.
  string(REPLACE "\n" " " listing_error "${listing_error}")
  add_test(skorvane_tests_LISTING "${CMAKE_COMMAND}" -E echo "listing the tests failed (${listed}): ${listing_error}")
  set_tests_properties(skorvane_tests_LISTING PROPERTIES WILL_FAIL ON)
  return()
endif()

# "Suite.\n  Case\n  Case  # GetParam() = ...\nOther.  # TypeParam = ...\n"
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
set(suites "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(cases_${suite} 0)
  elseif(suite AND line MATCHES "^  [^ ]")
    math(EXPR cases_${suite} "${cases_${suite}} + 1")
  endif()
endforeach()

foreach(suite IN LISTS suites)
  if(cases_${suite} EQUAL 0)
    continue()
  endif()
  set(name "${suite}.*")
  add_test("${name}" "${SKORVANE_TEST_PROGRAM}" "--gtest_filter=${suite}.*")
  # Without timings of its own (a fresh clone) ctest starts the costliest first: the long suites
  # by their seconds, the others at about a second a case, so the short ones fill the gaps at the
  # end and no long one starts last.
  set(cost ${cases_${suite}})
  foreach(known IN LISTS SKORVANE_TEST_COSTS)
    if(known MATCHES "^(.*)=([0-9]+)$" AND CMAKE_MATCH_1 STREQUAL suite)
      set(cost ${CMAKE_MATCH_2})
    endif()
  endforeach()
  set_tests_properties("${name}" PROPERTIES ENVIRONMENT "${SKORVANE_TEST_ENV}" COST ${cost})
endforeach()
