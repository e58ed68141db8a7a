# Keeps every file the engine, the game and the desktop edition read by path
# going through the one reader (engine/core/FileRead): it opens without
# blocking and without following a link, judges the opened descriptor (a
# regular file within its bound) and reads no more than the bound. Code
# anywhere else that opens a file by path for reading fails the build here,
# as a write by path fails cmake/CheckWriters.cmake. Run by the build as
#   cmake -DSOURCE_DIR=<tree> -DSTAMP=<file> -P CheckReads.cmake
# it reads every file of the tree's folders of code as statements
# (cmake/SourceStatements.cmake) and fails, or touches STAMP. The tests,
# benchmarks, fuzzers and tools are not read.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/SourceStatements.cmake")
set(ALLOWED
  engine/core/FileRead.cpp  # the reader
  # The writer and the folders it holds read their own files through the
  # held folder's descriptor, judged the same way.
  engine/platform/FileStore.cpp
  engine/platform/OwnFolder.cpp
  # SQLite opens the store by its name through the held folder's descriptor.
  engine/platform/PrefsDatabase.cpp)

macro(reader_kinds)
  set(KINDS
    "a file stream, which opens by path"
    "${name_start}(std::)?(basic_|w)?(i?fstream|filebuf)${name_end}" NONE
    "a C stream opened by path for reading"
    "${free_start}(std::)?(fopen|fopen64|freopen|freopen64)${first_argument}[ \t]*\"_r[bce]*\"" NONE
    "a file opened by path with no write flag"
    "${free_start}(open|open64|openat|openat64)${first_argument}" "O_(WRONLY|RDWR|CREAT|TRUNC|APPEND|TMPFILE)"
    "a picture read by path"
    "${name_start}stbi_(load|load_16|loadf|info|is_hdr|is_16_bit)${call}" NONE)
endmacro()
set(KINDS_OF_FILE reader_kinds)
check_statements("files read by path outside the one reader (engine/core/FileRead.h; see cmake/CheckReads.cmake)")
