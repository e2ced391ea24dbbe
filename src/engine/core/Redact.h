#pragma once
// Texts that quote what a user typed (a refused option, an address to open) may hold a user name
// and password inside an address ("http://user:secret@host/..."). Lines for the log and the
// terminal go through this first, so that no line ever shows credentials.
#include <string>
#include <string_view>

namespace engine {

// The text with the user information ("user:secret@") of every address in it removed: after
// "scheme://" up to the authority's last '@', and in a bare "user:secret@host" word.
std::string withoutCredentials(std::string_view text);

}  // namespace engine
