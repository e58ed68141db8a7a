# Keeps every file the engine, the game and the desktop edition read by path
# going through the one reader (engine/core/FileRead): it opens without
# blocking and without following a link, judges the opened descriptor (a
# regular file within its bound) and reads no more than the bound; and every
# folder listed through the one lister beside it (engine/core/FolderList),
# which opens it without following a link and lists through that
# descriptor. Code anywhere else that opens a file by path for reading or
# lists a folder fails the build here, as a write by path fails
# cmake/CheckWriters.cmake. Run by the build as
#   cmake -DSOURCE_DIR=<tree> -DSTAMP=<file> -P CheckReads.cmake
# it reads every file of the tree's folders of code as statements
# (cmake/SourceStatements.cmake) and fails, or touches STAMP. The tests,
# benchmarks, fuzzers and tools are not read.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/SourceStatements.cmake")
set(ALLOWED
  engine/core/FileRead.cpp  # the reader
  engine/core/FolderList.cpp)  # the one lister of folders
# The writer and the folders it holds read their own files through the held
# folder's descriptor, judged the same way; SQLite opens the store by its
# name through that descriptor. They list folders through the lister too.
set(held_folder_readers
  engine/platform/FileStore.cpp
  engine/platform/OwnFolder.cpp
  engine/platform/PrefsDatabase.cpp)

# Lists of names, each "a|b" (see named_pattern).
set(fopen "fopen|fopen64|freopen|freopen64")
set(open "open|open64|openat|openat64")
set(pictures "stbi_load|stbi_load_16|stbi_loadf|stbi_info|stbi_is_hdr|stbi_is_16_bit")
set(listings "opendir|fdopendir|scandir|scandirat|readdir|readdir64|readdir_r|ftw|ftw64|nftw|nftw64|getdents|getdents64")
named_pattern("${fopen}|${open}|${pictures}" named)
macro(reader_kinds)
  set(KINDS
    "a folder listed outside the one lister (engine/core/FolderList.h)"
    "${free_start}(${listings})${name_end}|${name_start}(recursive_)?directory_iterator${name_end}" NONE
    "a system call by its number, which the checks of its call cannot read"
    "${name_start}(SYS|__NR)_(${open}|openat2|open_by_handle_at|getdents|getdents64)${name_end}|${free_start}syscall[ \t]*\\([ \t]*[0-9]"
    NONE)
  if(NOT relative IN_LIST held_folder_readers)
    list(APPEND KINDS
      "a file stream, which opens by path"
      "${name_start}(std::)?(basic_|w)?(i?fstream|filebuf)${name_end}" NONE
      "a C stream opened by path for reading"
      "${free_start}(std::)?(${fopen})${first_argument}[ \t]*\"_r[bce]*\"" NONE
      "a file opened by path with no write flag"
      "${free_start}(${open})${first_argument}" "O_(WRONLY|RDWR|CREAT|TRUNC|APPEND|TMPFILE)"
      "a picture read by path"
      "${name_start}(${pictures})${call}" NONE
      "a call that opens taken as a value, which the checks of its call cannot read"
      "${named}" NONE)
  endif()
endmacro()
set(KINDS_OF_FILE reader_kinds)
check_statements("files read by path outside the one reader (engine/core/FileRead.h; see cmake/CheckReads.cmake)")
