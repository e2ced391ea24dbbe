#pragma once
// Text lengths as the warehouse counts them: in UTF-16 code units. Any thread.
#include <cstddef>
#include <string_view>

namespace orvex {

// UTF-16 units of a UTF-8 text: 1 per code point below U+10000, 2 above. A byte that does not start
// a well-formed sequence counts as one unit (it would be read as U+FFFD).
std::size_t Utf16Length(std::string_view utf8);

}  // namespace orvex
