#pragma once
// Whole files as a test reads them back.
#include <cstdio>
#include <filesystem>
#include <string>

// Everything written so far to a temporary file a test gave as a stream.
std::string ReadAll(std::FILE* file);

// A file's bytes; empty when it cannot be read.
std::string ReadText(const std::filesystem::path& file);
