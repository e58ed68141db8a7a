# Keeps every file the engine, the game and the desktop edition write going
# through the one writer (engine/platform/FileStore, on a folder opened by
# engine/platform/OwnFolder): it reaches each name through a folder held
# open, never follows a link nor waits on a FIFO, replaces a file whole and
# checks every write through its close. Code anywhere else that opens a file
# for writing, makes a temporary file, makes, removes or changes a file or
# folder, renames, links or copies by path, or runs a command fails the build
# here. Run by the build as
#   cmake -DSOURCE_DIR=<tree> -DSTAMP=<file> -P CheckWriters.cmake
# it reads every file of the tree's folders of code as statements
# (cmake/SourceStatements.cmake) and fails, or touches STAMP. The tests,
# benchmarks, fuzzers and tools make their fixtures and outputs as they
# like: they are not read.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/SourceStatements.cmake")
set(ALLOWED
  engine/platform/FileStore.cpp  # the writer
  engine/platform/OwnFolder.cpp  # opens and makes the folders it works in
  # SQLite is given the store by its name through the held folder's
  # descriptor; its every open goes through the store's own, on that descriptor.
  engine/platform/PrefsDatabase.cpp)

set(write_flag "O_(WRONLY|RDWR|CREAT|TRUNC|APPEND|TMPFILE)")
# Lists of names, each "a|b" (see named_pattern).
set(fopen "fopen|fopen64|freopen|freopen64")
set(temporary "tmpfile|tmpfile64|tmpnam|tempnam|mkstemp|mkstemps|mkostemp|mkostemps|mkdtemp")
set(open "open|open64|openat|openat64")
set(changes "creat|creat64|mkdir|mkdirat|mkfifo|mkfifoat|mknod|mknodat|unlink|unlinkat|rmdir|rename|renameat|\
renameat2|link|linkat|symlink|symlinkat|truncate|truncate64|remove|chmod|fchmodat|lchmod|chown|lchown|fchownat|utime|\
utimes|lutimes|utimensat|futimesat|setxattr|lsetxattr|removexattr|lremovexattr")
set(filesystem_changes "create_directory|create_directories|create_directory_symlink|create_symlink|\
create_hard_link|copy_file|copy_symlink|remove_all|resize_file|permissions|last_write_time")
set(commands "system|popen|execl|execle|execlp|execv|execve|execvp|execvpe|fexecve|posix_spawn|posix_spawnp")
set(databases "sqlite3_open|sqlite3_open_v2|sqlite3_open16")
set(attach "\"_+([Aa][Tt][Tt][Aa][Cc][Hh]|[Vv][Aa][Cc][Uu][Uu][Mm]_+[Ii][Nn][Tt][Oo])[_\"]")
named_pattern("${fopen}|${temporary}|${open}|${changes}|${filesystem_changes}|${commands}|${databases}" named)
# std::remove and std::copy, the algorithms, are not ::remove nor
# std::filesystem::copy: C's remove takes a single argument.
macro(writer_kinds)
  set(KINDS
    "a file stream, which opens by path for writing"
    "${name_start}(std::)?(basic_|w)?(o?fstream|filebuf)${name_end}" NONE
    "a C stream or temporary file opened by path"
    "${free_start}(std::)?((${fopen})${call}|(${temporary})${name_end})"
    "(${fopen})${first_argument}[ \t]*\"_r[bce]*\""
    "a file opened for writing by path"
    "${free_start}(${open})${first_argument}[^\n]*${write_flag}" NONE
    "a file opened by path with flags this check cannot read"
    "${free_start}(${open})${first_argument}" "O_RDONLY|${write_flag}"
    "a file made, removed, renamed, linked or changed by path"
    "${free_start}(${changes})${call}" NONE
    "a file renamed or removed by path"
    "${name_start}std::(rename${call}|remove${single_argument})" NONE
    "a folder or file made, removed, renamed or copied through std::filesystem"
    "${fs}(${filesystem_changes}|copy|remove|rename)${name_end}" NONE
    "a folder made, removed or copied through std::filesystem"
    "${free_start}(${filesystem_changes})${call}" NONE
    "a command run, which may write anything"
    "${free_start}(std::)?(${commands})${call}" NONE
    "a database file opened or attached by name"
    "${name_start}(${databases})${call}|${attach}" NONE
    "a call that opens, changes or runs taken as a value, which the checks of its call cannot read"
    "${named}" NONE
    "a system call by its number, which the checks of its call cannot read"
    "${name_start}(SYS|__NR)_(${open}|openat2|${changes}|fchmodat2|execve|execveat)${name_end}|${free_start}syscall[ \t]*\\([ \t]*[0-9]"
    NONE)
endmacro()
set(KINDS_OF_FILE writer_kinds)
check_statements("files written outside the one writer (engine/platform/FileStore.h, on a folder opened with \
engine/platform/OwnFolder.h; see cmake/CheckWriters.cmake)")
