#pragma once
// Which addresses and names are this machine's own loopback: 127.0.0.0/8, ::1 and "localhost".
#include <string_view>

namespace devserver {

// A listening address or host name: "127.0.0.1", "127.1.2.3", "::1", "localhost".
bool isLoopbackAddress(std::string_view host);
// The value of a Host header: a loopback address or name with an optional port ("[::1]:8080").
bool isLoopbackHostHeader(std::string_view hostHeader);

}  // namespace devserver
