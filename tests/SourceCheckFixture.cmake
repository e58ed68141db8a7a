# Runs a source check (CHECK) on a fixture tree (TREE) and passes when the
# check fails the build naming each file of the tree but its cmake/ folder
# and those whose name starts "Harmless", and none of those. Each named file
# holds one way of spelling what the check keeps out.
#   cmake -DCHECK=<script> -DTREE=<fixture> -DSTAMP=<file> -P SourceCheckFixture.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${TREE} -DSTAMP=${STAMP} -P ${CHECK}
                RESULT_VARIABLE result ERROR_VARIABLE report OUTPUT_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "${CHECK} passed the fixture ${TREE}")
endif()
message("${report}")
file(GLOB_RECURSE files RELATIVE "${TREE}" "${TREE}/*")
set(wrong "")
foreach(file ${files})
  if(file MATCHES "^cmake/")
    continue()
  endif()
  string(FIND "${report}" "  ${file}: " at)
  get_filename_component(name "${file}" NAME)
  if(name MATCHES "^Harmless" AND NOT at EQUAL -1)
    string(APPEND wrong "  ${file} is named, but it does nothing the check keeps out\n")
  elseif(NOT name MATCHES "^Harmless" AND at EQUAL -1)
    string(APPEND wrong "  ${file} is not named\n")
  endif()
endforeach()
if(wrong)
  message(FATAL_ERROR "${CHECK} on ${TREE}:\n${wrong}")
endif()
