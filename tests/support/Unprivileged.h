#pragma once
// Runs a check in a child process that file permissions bind: as root the
// child drops to the unprivileged user 65534 first, since root writes
// through any mode bits. The check's text comes back to the caller; a child
// that crashes or cannot drop its rights gives a text saying so.
#include <functional>
#include <string>

namespace testsupport {

std::string RunUnprivileged(const std::function<std::string()>& check);

}  // namespace testsupport
