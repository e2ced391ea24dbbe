#include "engine/core/BoundedFile.h"

#include <fstream>
#include <system_error>

namespace engine {

BoundedRead readBoundedFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& out) {
  out.clear();
  std::ifstream in(file, std::ios::binary);
  if (!in) return BoundedRead::CannotOpen;
  // A plain file says its size: one too large is refused unread. Devices and pipes are read up to
  // the limit.
  std::error_code ec;
  if (std::filesystem::is_regular_file(file, ec)) {
    const auto size = std::filesystem::file_size(file, ec);
    if (!ec && size > maxBytes) return BoundedRead::TooLarge;
    if (!ec) out.reserve(static_cast<std::size_t>(size));
  }
  char buf[16384];
  while (in) {
    in.read(buf, sizeof buf);
    const auto n = static_cast<std::size_t>(in.gcount());
    if (out.size() + n > maxBytes) {
      out.clear();
      return BoundedRead::TooLarge;
    }
    out.append(buf, n);
  }
  if (in.bad()) return BoundedRead::ReadFailed;
  return BoundedRead::Ok;
}

}  // namespace engine
