#pragma once
// Checks of a template's data for the data tests: every reference it writes
// ({"ref": path, "type": Class}) names an object of its template, a known
// type that object carries, and a path whose names are unique.
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

class Template;

struct TemplateIssue {
  LogLevel level;  // Warning for a path that is not unique, Error otherwise
  std::string message;
};

std::vector<TemplateIssue> ValidateTemplate(const Template& source);

}  // namespace engine
