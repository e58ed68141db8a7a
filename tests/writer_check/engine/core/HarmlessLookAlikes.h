#pragma once
// Look-alikes of writes, never reported: members named open and system, a
// record's open(), the algorithm std::remove wrapped over lines, writes in
// comments and text (a raw string's too, quotes and all), a variable named
// open passed on, a pointer to a record's open, and a descriptor opened for
// reading with its flags wrapped onto the next line.
#include <fcntl.h>

#include <algorithm>
#include <string>
#include <vector>

/* std::ofstream out(path);
   ::chmod(path, 0600); */
struct Record {
  bool open() const { return true; }
  int system() const { return 0; }
};

inline int LookAlikes(std::vector<int>& values, const Record* record, const char* path) {
  values.erase(std::remove(values.begin(),
                           values.end(), 0),
               values.end());
  const std::string text = "cannot write // std::ofstream";  // ::remove(path)
  if (!record->open() || record->system() != 0 || text.empty()) return -1;
  return ::open(path,
                O_RDONLY | O_CLOEXEC);
}

inline bool Passed(std::vector<bool>& flags, bool open, const std::string& system) {
  flags.push_back(open);
  bool (Record::*const member)() const = &Record::open;
  const std::string sample = R"sample(std::ofstream out(path); ")" ::remove(path))sample";
  return (Record{}.*member)() && !system.empty() && !sample.empty();
}
