# Keeps every file the engine, the game and the desktop edition write going
# through the one writer (engine/platform/FileStore, on a folder opened by
# engine/platform/OwnFolder): it reaches each name through a folder held
# open, never follows a link nor waits on a FIFO, replaces a file whole and
# checks every write through its close. Code anywhere else that opens a file
# for writing, makes or removes a folder, or renames, links or copies by path
# fails the build here. Run by the build as
#   cmake -DSOURCE_DIR=<tree> -DSTAMP=<file> -P CheckWriters.cmake
# it reads every source file of the folders below and fails, or touches STAMP.
# The tests, benchmarks, fuzzers and tools make their fixtures and outputs
# as they like: they are not read.
cmake_minimum_required(VERSION 3.25)
set(FOLDERS engine shell data combat promo panels shop home level app)
set(ALLOWED
  engine/platform/FileStore.cpp  # the writer
  engine/platform/OwnFolder.cpp  # opens and makes the folders it works in
  # SQLite is given the store by its name through the held folder's
  # descriptor; its every open goes through the store's own, on that descriptor.
  engine/platform/PrefsDatabase.cpp)

# No "//" before the call on its line; a name not part of a longer one, nor
# a member's (x.remove(), x->open()); std::remove and std::copy, the
# algorithms, are not ::remove nor std::filesystem::copy.
set(code "^([^/]|/[^/])*")
set(start "(^|[^A-Za-z0-9_.>:])(::)?")
set(fs "(std::)?(filesystem|fs)::")
set(KINDS
  "a file stream, which opens by path for writing"
  "${code}(^|[^A-Za-z0-9_])(std::)?(basic_)?o?fstream([^A-Za-z0-9_.>]|$)"
  "a C stream or temporary file opened by path"
  "${code}(^|[^A-Za-z0-9_.>])(std::|::)?(fopen|fopen64|freopen|freopen64|tmpfile|mkstemp|mkostemp|mkdtemp)[ \t]*\\("
  "a file opened for writing by path"
  "${code}${start}(open|open64|openat|openat64)[ \t]*\\(.*O_(WRONLY|RDWR|CREAT|TRUNC|APPEND)"
  "a file made, removed, renamed or linked by path"
  "${code}${start}(creat|creat64|mkdir|mkdirat|mkfifo|mkfifoat|mknod|mknodat|unlink|unlinkat|rmdir|rename|renameat|renameat2|link|linkat|symlink|symlinkat|truncate|remove)[ \t]*\\("
  "a file renamed by path"
  "${code}(^|[^A-Za-z0-9_])std::rename[ \t]*\\("
  "a folder or file made, removed, renamed or copied through std::filesystem"
  "${code}(^|[^A-Za-z0-9_])${fs}(create_directory|create_directories|create_directory_symlink|create_symlink|create_hard_link|copy|copy_file|copy_symlink|remove|remove_all|rename|resize_file)[ \t]*\\("
  "a folder made, removed or copied through std::filesystem"
  "${code}${start}(create_directory|create_directories|create_directory_symlink|create_symlink|create_hard_link|copy_file|copy_symlink|remove_all|resize_file)[ \t]*\\("
  "a database file opened by name"
  "${code}(^|[^A-Za-z0-9_])sqlite3_open(_v2|16)?[ \t]*\\(")

set(broken "")
foreach(folder ${FOLDERS})
  file(GLOB_RECURSE files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(file ${files})
    file(RELATIVE_PATH relative "${SOURCE_DIR}" "${file}")
    if(relative IN_LIST ALLOWED)
      continue()
    endif()
    set(kinds ${KINDS})
    while(kinds)
      list(POP_FRONT kinds what pattern)
      file(STRINGS "${file}" hits REGEX "${pattern}")
      if(hits)
        string(APPEND broken "  ${relative}: ${what}\n")
      endif()
    endwhile()
  endforeach()
endforeach()

if(broken)
  message(FATAL_ERROR "files written outside the one writer (engine/platform/FileStore.h, on a folder opened "
                      "with engine/platform/OwnFolder.h; see cmake/CheckWriters.cmake):\n${broken}")
endif()
file(TOUCH "${STAMP}")
