#pragma once
// Opens a folder the program makes and works in (a data folder) by its path,
// so that a folder another account made, or a link it put at the name, is
// never worked in. The path is walked one name at a time from its start:
// names that exist are taken as the system resolves them, each missing one
// is made; the last name, and every folder made, is opened without following
// a link (O_NOFOLLOW | O_DIRECTORY) and must belong to the user the program
// runs as (checked on the open descriptor). Every call's error is looked at.
#include <filesystem>
#include <string>

namespace engine {

// A descriptor of the folder (the caller closes it), or -1 with why in
// problem, worded to follow the folder's path ("is a file, not a folder";
// "cannot be made: /a/b is a folder of another account" for one on the way).
// With replaceLink, a link at the last name is removed and a folder made in
// its place (for a folder that is the program's own, emptied anyway).
int OpenOwnFolder(const std::filesystem::path& path, bool replaceLink, std::string& problem);

}  // namespace engine
