#pragma once
// Numbers of the settings store as a damaged or hand-edited save needs them read. A number is read
// whichever type it was stored as (an integer entry, or text that is plainly a decimal number), and
// held to the range its reader can use; anything else reads as the default. Each such fault is
// reported with one error line per key and stored value, not one per read: values are read every
// few frames. Main thread only.
#include <cstdint>
#include <string>

// What is plainly a decimal 64-bit integer: optional spaces around it and one optional sign ('+' or
// '-') before the digits; nothing else.
bool parseDecimalInt64(const std::string& text, int64_t& out);

// The number under `key` in [min, max]: `def` when the key is missing; a number outside the range
// reads as the nearest limit; anything that is not a number reads as `def`. `readable` (optional)
// is false only in that last case.
int64_t readStoredNumber(const std::string& key, int64_t def, int64_t min, int64_t max, bool* readable = nullptr);
