#pragma once
// The native platform library behind the Java bridge, as C++ sees it: it
// answers static calls on named Java classes and instance calls on the
// objects it handed out (the activity among them). The desktop edition
// registers one written in C++; tests register a recording fake.
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/JavaValue.h"

namespace engine {

// What Java would throw: an unknown class or method, or a failure inside
// the method. The bridge logs it and answers the caller's default.
class JavaException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class NativeLibrary {
 public:
  virtual ~NativeLibrary() = default;
  // None for void methods.
  virtual JavaValue CallStatic(const std::string& className, const std::string& method,
                               const std::vector<JavaValue>& args) = 0;
  virtual JavaValue CallInstance(const std::string& objectName, const std::string& method,
                                 const std::vector<JavaValue>& args) = 0;
};

}  // namespace engine
