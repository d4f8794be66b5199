# Run by ctest before it runs anything: registers one test per test function, and per data row
# of a data-driven function, of a Qt Test program, so that long programs spread over the cores.
# Set by the file that includes this one: KRD7_NAME, KRD7_PROGRAM, KRD7_WRAPPER, KRD7_ENV,
# KRD7_TIMEOUT, KRD7_WAITS (the selections that run in time_out_waits instead).
if(NOT EXISTS "${KRD7_PROGRAM}")
  add_test("${KRD7_NAME}_not_built" "${KRD7_PROGRAM}")
  return()
endif()
set(ENV{QT_QPA_PLATFORM} offscreen)
# through the wrapper, as the tests run: what the program makes while it lists (its test object's
# temporary folders, Qt's runtime folder) is removed with the wrapper's folder
execute_process(COMMAND "${KRD7_WRAPPER}" "${KRD7_PROGRAM}" -datatags
  OUTPUT_VARIABLE listing RESULT_VARIABLE listed ERROR_QUIET)
if(NOT listed EQUAL 0)
  add_test("${KRD7_NAME}_cannot_list" "${KRD7_PROGRAM}" -datatags)
  return()
endif()
# Qt Test's own limit per function follows the test's, so that a slow healthy run on a loaded
# machine is bounded by one limit only
math(EXPR qt_limit_ms "${KRD7_TIMEOUT} * 1000")
set(KRD7_ENV "${KRD7_ENV};QTEST_FUNCTION_TIMEOUT=${qt_limit_ms}")
string(REPLACE ";" "," listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
# rows tagged "<group>/<row>" run together, one test per group: they share what the program
# starts once (a simulator, a window), and the group's rows still pass or fail one by one
set(groups "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[^ ]+ ([^ ]+) ([^/]+)/(.+)$")
    set(group "${CMAKE_MATCH_1}:${CMAKE_MATCH_2}")
    list(FIND groups "${group}" at)
    if(at EQUAL -1)
      list(LENGTH groups at)
      list(APPEND groups "${group}")
      set(group_rows_${at} "")
    endif()
    list(APPEND group_rows_${at} "${group}/${CMAKE_MATCH_3}")
    continue()
  elseif(line MATCHES "^[^ ]+ ([^ ]+) (.+)$")
    set(selector "${CMAKE_MATCH_1}:${CMAKE_MATCH_2}")
  elseif(line MATCHES "^[^ ]+ ([^ ]+)$")
    set(selector "${CMAKE_MATCH_1}")
  else()
    continue()
  endif()
  # run side by side with others in time_out_waits (tests/CMakeLists.txt)
  list(FIND KRD7_WAITS "${selector}" waits)
  if(NOT waits EQUAL -1)
    continue()
  endif()
  # no blanks in a test's name: ctest reads its record of each test's time up to the first blank,
  # and schedules the longest tests first only by that record
  string(REPLACE " " "_" name "${KRD7_NAME}:${selector}")
  add_test("${name}" "${KRD7_WRAPPER}" "${KRD7_PROGRAM}" "${selector}")
  set_tests_properties("${name}" PROPERTIES
    ENVIRONMENT "${KRD7_ENV}" TIMEOUT "${KRD7_TIMEOUT}")
endforeach()
set(at 0)
foreach(group IN LISTS groups)
  # a whole group in time_out_waits: "<function>:<group>/"
  list(FIND KRD7_WAITS "${group}/" waits)
  if(NOT waits EQUAL -1)
    math(EXPR at "${at} + 1")
    continue()
  endif()
  string(REPLACE " " "_" name "${KRD7_NAME}:${group}")
  add_test("${name}" "${KRD7_WRAPPER}" "${KRD7_PROGRAM}" ${group_rows_${at}})
  set_tests_properties("${name}" PROPERTIES
    ENVIRONMENT "${KRD7_ENV}" TIMEOUT "${KRD7_TIMEOUT}")
  math(EXPR at "${at} + 1")
endforeach()
