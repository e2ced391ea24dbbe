#include "engine/core/TextFile.h"

#include <fstream>

namespace engine {

TextFileRead readTextFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& out) {
  out.clear();
  std::ifstream in(file, std::ios::binary);
  if (!in) return TextFileRead::CannotOpen;
  char buf[16384];
  while (in) {
    in.read(buf, sizeof buf);
    const auto n = static_cast<std::size_t>(in.gcount());
    if (out.size() + n > maxBytes) {
      out.clear();
      return TextFileRead::TooLarge;
    }
    out.append(buf, n);
  }
  if (in.bad()) return TextFileRead::ReadFailed;
  return TextFileRead::Ok;
}

}  // namespace engine
