/*
 * Collects a folder's files first and then streams them through one running hash, so the result
 * depends neither on the order in which the system lists them nor on where the folder lies.
 */
#include "app/replay/FolderDigest.h"

#include <openssl/evp.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <vector>

namespace app {

std::string folderDigest(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return "none";
  std::vector<fs::path> files;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), dir, ec));
  std::sort(files.begin(), files.end());
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) return "unknown";
  std::vector<char> buf(1 << 16);
  for (const fs::path& rel : files) {
    const std::string name = rel.generic_string();
    // Without the 0, a file "a" holding "bc" and a file "ab" holding "c" would feed the same
    // bytes.
    EVP_DigestUpdate(ctx.get(), name.c_str(), name.size() + 1);  // the terminating 0 separates name and bytes
    std::ifstream in(dir / rel, std::ios::binary);
    // The last, short read fails but leaves its byte count, so the tail is hashed too.
    while (in.read(buf.data(), static_cast<std::streamsize>(buf.size())) || in.gcount() > 0)
      EVP_DigestUpdate(ctx.get(), buf.data(), static_cast<size_t>(in.gcount()));
  }
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  if (EVP_DigestFinal_ex(ctx.get(), md, &len) != 1) return "unknown";
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < len; ++i) {
    // High half first: the byte 0xA7 becomes "a7".
    out.push_back(hex[md[i] >> 4]);
    out.push_back(hex[md[i] & 15]);
  }
  return out;
}

}  // namespace app
