#pragma once
// The one lister of folders (a check of the build holds every other listing
// to it; see cmake/CheckReads.cmake), beside the one reader of files: a
// folder is opened without following a link at its name and listed through
// that descriptor, so what is listed is the folder reached, whatever is
// renamed or linked in its place meanwhile.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The names in a folder held open ("." and ".." left out), read through a
// descriptor of its own, so the caller's is left where it stands; none when
// it cannot be read.
std::optional<std::vector<std::string>> ListFolderAt(int folder);

// The regular files in the folder below root (a relative path, "" for root
// itself) and in its folders, as paths relative to root ("UI/a.json"). Every
// step below root is opened without following a link; links, and anything
// but regular files and folders, are left out.
std::vector<std::string> ListFilesBelow(const std::filesystem::path& root, std::string_view folder);

}  // namespace engine
