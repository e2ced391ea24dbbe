#pragma once
// The files of the live page the development service serves at "/": one HTML page, its style and
// its script, compiled into the program, so the page needs nothing from anywhere else.
#include <string_view>

namespace devserver {

struct PageAsset {
  std::string_view text;  // empty: no such file
  const char* type;       // its content type
};

// "/" is the page; its style and script are under "/_page/".
const PageAsset& pageAsset(std::string_view path);

namespace page {
extern const std::string_view kHtml;
extern const std::string_view kCss;
extern const std::string_view kScript;
}  // namespace page

}  // namespace devserver
