# Run by ctest before it runs anything: registers one test per test function, and per data row
# of a data-driven function, of a Qt Test program, so that long programs spread over the cores.
# Set by the file that includes this one: KRD7_NAME, KRD7_PROGRAM, KRD7_WRAPPER, KRD7_ENV,
# KRD7_TIMEOUT.
if(NOT EXISTS "${KRD7_PROGRAM}")
  add_test("${KRD7_NAME}_not_built" "${KRD7_PROGRAM}")
  return()
endif()
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND "${KRD7_PROGRAM}" -datatags
  OUTPUT_VARIABLE listing RESULT_VARIABLE listed ERROR_QUIET)
if(NOT listed EQUAL 0)
  add_test("${KRD7_NAME}_cannot_list" "${KRD7_PROGRAM}" -datatags)
  return()
endif()
string(REPLACE ";" "," listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  if(line MATCHES "^[^ ]+ ([^ ]+) (.+)$")
    set(selector "${CMAKE_MATCH_1}:${CMAKE_MATCH_2}")
  elseif(line MATCHES "^[^ ]+ ([^ ]+)$")
    set(selector "${CMAKE_MATCH_1}")
  else()
    continue()
  endif()
  add_test("${KRD7_NAME}:${selector}" "${KRD7_WRAPPER}" "${KRD7_PROGRAM}" "${selector}")
  set_tests_properties("${KRD7_NAME}:${selector}" PROPERTIES
    ENVIRONMENT "${KRD7_ENV}" TIMEOUT "${KRD7_TIMEOUT}")
endforeach()
