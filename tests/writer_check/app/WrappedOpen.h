#pragma once
// An open whose write flags wrap onto the next line.
#include <fcntl.h>

#include <string>

inline int CreateReport(const std::string& folder, const std::string& name) {
  return ::open((folder + "/" + name).c_str(),
                O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}
