#pragma once
// Everything written so far to a temporary file a test gave as a stream.
#include <cstdio>
#include <string>

std::string ReadAll(std::FILE* file);
