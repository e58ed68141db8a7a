#pragma once
// Look-alikes of reads by path, never reported: a member named open and a
// record's open() and a pointer to it, a descriptor read through a stream
// buffer, reads in comments and text (a raw string's too, quotes and all),
// and a descriptor opened for writing (the writer check's).
#include <fcntl.h>

#include <ext/stdio_filebuf.h>

#include <istream>
#include <string>

// std::ifstream in(path);
struct Door {
  bool open() const { return true; }
};

inline int HarmlessReads(const Door* door, int fd, const char* path) {
  __gnu_cxx::stdio_filebuf<char> buffer(fd, std::ios::in | std::ios::binary);
  std::istream in(&buffer);
  const std::string text = "std::ifstream in(path); fopen(path, \"r\")";
  if (!door->open() || !in || text.empty()) return -1;
  return ::open(path,
                O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
}

inline bool Pointed(const Door& door) {
  bool (Door::*const member)() const = &Door::open;
  const std::string sample = R"(std::ifstream in(path); opendir(")";
  return (door.*member)() && !sample.empty();
}
