// Preloaded into the real program by the run tests: at the first open of a
// file named $SHOOTER_SWAP_AT (its last name), that file is set aside (renamed
// to NAME.aside) and a FIFO is put at its name just before the open goes on,
// as another process could between any look at the name and its open. Says
// so on the standard error, so a test knows the swap was made.
#undef _FORTIFY_SOURCE
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static atomic_int swapped;

// The next definition of the call (the C library's), as ISO C lets a data
// pointer become a function pointer only through its bytes.
static void Next(const char* name, void* function, size_t size) {
  void* next = dlsym(RTLD_NEXT, name);
  memcpy(function, &next, size);
}

static int NeedsMode(int flags) { return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE; }

// In the folder dir (AT_FDCWD for a path), before the open of name.
static void SwapBefore(int dir, const char* path) {
  const char* wanted = getenv("SHOOTER_SWAP_AT");
  if (!wanted || !*wanted || atomic_load(&swapped)) return;
  const char* last = strrchr(path, '/');
  if (strcmp(last ? last + 1 : path, wanted) != 0 || atomic_exchange(&swapped, 1)) return;
  char aside[4096];
  if (snprintf(aside, sizeof aside, "%s.aside", path) >= (int)sizeof aside) return;
  renameat(dir, path, dir, aside);
  const int made = mkfifoat(dir, path, 0600);
  char line[256];
  const int n = snprintf(line, sizeof line, "swap-at-open: %s %s\n", wanted,
                         made == 0 ? "is a FIFO now" : "could not be made a FIFO");
  if (n > 0) (void)write(STDERR_FILENO, line, (size_t)n);
}

// The mode an open's flags ask for, read from its variadic argument.
#define MODE_OF(flags, mode)              \
  if (NeedsMode(flags)) {                 \
    va_list args;                         \
    va_start(args, flags);                \
    mode = va_arg(args, mode_t);          \
    va_end(args);                         \
  }

#define OPEN_AT(name)                                         \
  int name(int dir, const char* path, int flags, ...) {       \
    static int (*real)(int, const char*, int, ...);           \
    if (!real) Next(#name, &real, sizeof real);              \
    mode_t mode = 0;                                          \
    MODE_OF(flags, mode)                                      \
    SwapBefore(dir, path);                                    \
    return real(dir, path, flags, mode);                      \
  }

#define OPEN(name)                                            \
  int name(const char* path, int flags, ...) {                \
    static int (*real)(const char*, int, ...);                \
    if (!real) Next(#name, &real, sizeof real);              \
    mode_t mode = 0;                                          \
    MODE_OF(flags, mode)                                      \
    SwapBefore(AT_FDCWD, path);                               \
    return real(path, flags, mode);                           \
  }

OPEN(open)
OPEN(open64)
OPEN_AT(openat)
OPEN_AT(openat64)
