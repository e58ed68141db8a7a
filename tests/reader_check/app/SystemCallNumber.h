#pragma once
// A file opened through the system call's number, past the library's name.
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

inline long OpenByNumber(const char* path) { return syscall(SYS_openat, AT_FDCWD, path, O_RDONLY); }
