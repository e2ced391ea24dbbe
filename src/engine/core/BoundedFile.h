#pragma once
// Reads a whole file from outside (content tables, a configuration file, the font) with a size
// limit, so that a wrong path (a device such as /dev/zero, a huge file) cannot take the memory: the
// read stops at the first piece past the limit and reports it.
#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

enum class BoundedRead { Ok, CannotOpen, ReadFailed, TooLarge };

BoundedRead readBoundedFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& out);

}  // namespace engine
