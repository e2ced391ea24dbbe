// Splitting script bytes into lines as standard input delivers them: in pieces of any size. The
// first two bytes choose the piece size and the line limit (small, so the limits are reached); the
// lines handed on are numbered 1, 2, ... without gaps, hold no line end, stay within the line limit,
// and together with the errors account for every line of the input read within the script limit.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/headless/ScriptLines.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const size_t piece = 1 + data[0] % 64;
  const size_t maxLine = 1 + data[1] % 32;
  const size_t maxScript = 1024;
  std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);

  app::ScriptLines lines(maxLine, maxScript);
  int expected = 1;
  bool sawFull = false;
  const app::ScriptLines::Handler onLine = [&](const app::ScriptLines::Line& line) {
    if (sawFull || line.number != expected++) std::abort();
    if (!line.error.empty()) {
      if (!line.text.empty()) std::abort();
      sawFull = line.error.find("script is longer") != std::string::npos;
      return true;
    }
    if (line.text.size() > maxLine || line.text.find('\n') != std::string::npos) std::abort();
    return true;
  };
  for (size_t i = 0; i < text.size(); i += piece)
    if (!lines.feed(text.substr(i, piece), onLine)) break;
  lines.finish(onLine);

  // Every line of what was read got one call: the line ends within the limit, plus a last line.
  const std::string_view read = text.substr(0, std::min(text.size(), maxScript));
  const int ends = static_cast<int>(std::count(read.begin(), read.end(), '\n'));
  const bool tail = !read.empty() && read.back() != '\n';
  const int calls = expected - 1;
  if (text.size() > maxScript) {
    if (!sawFull || calls != ends + 1) std::abort();
  } else if (sawFull || calls != ends + (tail ? 1 : 0)) {
    std::abort();
  }
  return 0;
}
