#pragma once
// Reads a whole file of outside text (content tables, a configuration file) with a size limit, so
// that a wrong path (a device such as /dev/zero, a huge file) cannot take the memory: the read
// stops one byte past the limit and reports it.
#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

enum class TextFileRead { Ok, CannotOpen, ReadFailed, TooLarge };

TextFileRead readTextFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& out);

}  // namespace engine
