#pragma once
// What a field reader needs from the template being instantiated: the
// objects of that template (for reference fields) and a place to report.
#include <stdexcept>
#include <string_view>

namespace engine {

class GameObject;

// A value that cannot be read as its field's kind. The template builder
// catches it, logs it with the template, object, component and field, and
// leaves the field as it was.
class FieldError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ReadContext {
 public:
  // The object at a path of names from the root of the template the value
  // was written in ("" or "." is that root; each step takes the first child
  // of that name in sibling order). Logs an error and gives none when there
  // is no such object.
  virtual GameObject* FindObject(std::string_view path) = 0;
  // Logs an error about the value being read, with where it was written.
  virtual void Error(std::string_view message) = 0;
  // Logs a warning about the value being read, with where it was written.
  virtual void Warning(std::string_view message) = 0;
  // Logs a warning once per key for the engine's life.
  virtual void WarnOnce(std::string_view key, std::string_view message) = 0;

 protected:
  ~ReadContext() = default;
};

}  // namespace engine
