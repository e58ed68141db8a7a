#pragma once
// A file made through the system call's number, past the library's name.
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

inline long Make(const char* path) { return syscall(SYS_openat, AT_FDCWD, path, O_WRONLY | O_CREAT, 0600); }
