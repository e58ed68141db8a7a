#pragma once
// Pieces of web addresses.
#include <string>
#include <string_view>

namespace engine {

// The text with every byte outside the unreserved set (letters, digits,
// "-", ".", "_", "~") written as %XX, for a query value or a path step.
std::string EscapeUrlComponent(std::string_view text);

// True for "https://..." and for plain "http://" to the loopback host
// (127.0.0.1, localhost, [::1]), which test servers use.
bool IsSecureOrLoopbackUrl(std::string_view url);

}  // namespace engine
