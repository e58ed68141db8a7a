# Keeps the game's folders in one direction: each folder may include the
# engine and the folders before it in ORDER, never one after it (nor the
# tests, benchmarks or tools). Run by the build as
#   cmake -DSOURCE_DIR=<tree> -DSTAMP=<file> -P CheckIncludeOrder.cmake
# it lists every include against the order and fails, or touches STAMP.
cmake_minimum_required(VERSION 3.25)
set(ORDER shell data combat promo panels shop home level app)
set(OUTSIDE tests bench tools)

set(broken "")
list(LENGTH ORDER count)
math(EXPR last "${count} - 1")
foreach(index RANGE ${last})
  list(GET ORDER ${index} folder)
  list(SUBLIST ORDER 0 ${index} below)
  list(SUBLIST ORDER ${index} -1 above)
  list(REMOVE_AT above 0)
  if(below)
    list(JOIN below "/, " below_text)
    set(rule "${folder}/ may include engine/, ${below_text}/ and itself")
  else()
    set(rule "${folder}/ may include engine/ and itself")
  endif()
  file(GLOB_RECURSE files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(file ${files})
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" target "${line}")
      string(REGEX REPLACE "/.*$" "" top "${target}")
      if(top IN_LIST above OR top IN_LIST OUTSIDE)
        file(RELATIVE_PATH relative "${SOURCE_DIR}" "${file}")
        string(APPEND broken "  ${relative} includes \"${target}\": ${rule}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(broken)
  list(JOIN ORDER ", " order_text)
  message(FATAL_ERROR "includes against the order of the game's folders (${order_text}; "
                      "see docs/ARCHITECTURE.md):\n${broken}")
endif()
file(TOUCH "${STAMP}")
