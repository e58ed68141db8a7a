#pragma once
// Opens a folder the program makes and works in (a data folder) by its path,
// so that a folder another account made, or a link it put on the way, is
// never worked in. The path is walked one name at a time from the system's
// root (a relative one from the current folder's own path), each missing
// folder made, every folder opened without following a link
// (O_NOFOLLOW | O_DIRECTORY) and checked on its open descriptor: a folder on
// the way must belong to the user or to root and be writable by no other
// account, unless it is root's and sticky (as the shared temporary folder
// is); the folder itself must be the user's own and writable by no other
// account either. A folder its group can write passes only where that group
// is the user's own private one: no other account is named in it or has it
// as its primary group (the group database and every account are read for
// that, where such a folder is met). Where the file system keeps an access
// list, each of its named entries that grants write (through its mask) is
// held to the same rule: another account's is refused, a group's passes
// only where the group is the user's private one. Folders it makes are of
// mode 0700, whatever the umask. A link on the way is
// followed, by reading it and walking on to its target, only where the
// folder holding it passed that check and the link is the user's or root's.
// Every call's error is looked at.
#include <filesystem>
#include <string>

namespace engine {

// A descriptor of the folder (the caller closes it), or -1 with why in
// problem, worded to follow the folder's path ("is a file, not a folder";
// "cannot be used: /a/b can be written by other accounts (mode 0777)" for
// one on the way). With replaceLink, a link at the last name is removed and
// a folder made in its place (for a folder that is the program's own,
// emptied anyway).
int OpenOwnFolder(const std::filesystem::path& path, bool replaceLink, std::string& problem);

}  // namespace engine
