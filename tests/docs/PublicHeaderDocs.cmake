# cmake -DDOXYFILE=<build>/docs/Doxyfile -DWORK_DIR=<scratch folder> -P PublicHeaderDocs.cmake
# Runs Doxygen as `make docs` does, but into WORK_DIR, and fails listing its warnings.
foreach(var DOXYFILE WORK_DIR)
  if(NOT ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

find_program(DOXYGEN doxygen)
if(NOT DOXYGEN)
  message(FATAL_ERROR "doxygen is not installed, so the public headers' documentation "
    "cannot be checked: run scripts/setup.sh (Debian package doxygen)")
endif()
if(NOT EXISTS ${DOXYFILE})
  message(FATAL_ERROR "${DOXYFILE} is missing: configure the build first")
endif()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(log ${WORK_DIR}/warnings.log)
# The project's settings with only the output places changed.
file(WRITE ${WORK_DIR}/Doxyfile "@INCLUDE = ${DOXYFILE}\n"
  "OUTPUT_DIRECTORY = ${WORK_DIR}\n"
  "WARN_LOGFILE = ${log}\n"
  "GENERATE_XML = YES\n")
execute_process(COMMAND ${DOXYGEN} ${WORK_DIR}/Doxyfile WORKING_DIRECTORY ${WORK_DIR}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "doxygen failed (${result}):\n${output}${errors}")
endif()
if(NOT EXISTS ${log})
  message(FATAL_ERROR "doxygen wrote no warning log (${log})")
endif()
if(NOT EXISTS ${WORK_DIR}/html/classmolvex_1_1TMolvexPlan.html)
  message(FATAL_ERROR "doxygen produced no page for molvex::TMolvexPlan: are the public "
    "headers its input?")
endif()
file(READ ${log} warnings)
string(STRIP "${warnings}" warnings)
# Doxygen does not warn about an enum value without a comment; its XML shows them with
# empty descriptions.
set(blank "[ \t\r\n]*")
file(GLOB xml_files ${WORK_DIR}/xml/*.xml)
foreach(xml ${xml_files})
  file(READ ${xml} text)
  # (no list separators in what is matched)
  string(REPLACE ";" "," text "${text}")
  string(REGEX MATCHALL "<name>[^<]*</name>${blank}(<initializer>[^<]*</initializer>)?${blank}<briefdescription>${blank}</briefdescription>${blank}<detaileddescription>${blank}</detaileddescription>${blank}</enumvalue>"
    bare "${text}")
  foreach(value ${bare})
    string(REGEX REPLACE "^<name>([^<]*)</name>.*" "\\1" value "${value}")
    get_filename_component(name ${xml} NAME)
    string(APPEND warnings "\n${name}: enum value ${value} is not documented.")
  endforeach()
endforeach()
string(STRIP "${warnings}" warnings)
if(NOT warnings STREQUAL "")
  message(FATAL_ERROR "The public headers have undocumented or badly documented "
    "declarations:\n${warnings}")
endif()
message(STATUS "Every public declaration is documented")
