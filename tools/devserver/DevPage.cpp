/*
 * Picks the page text and content type for an exact request path. Unknown paths get an entry with
 * empty text, and returned references stay valid until exit.
 */
#include "devserver/DevPage.h"

namespace devserver {

const PageAsset& pageAsset(std::string_view path) {
  static const PageAsset html{page::kHtml, "text/html; charset=utf-8"};
  static const PageAsset css{page::kCss, "text/css; charset=utf-8"};
  static const PageAsset script{page::kScript, "text/javascript; charset=utf-8"};
  static const PageAsset none{{}, "text/plain"};
  if (path == "/") return html;
  if (path == "/_page/page.css") return css;
  if (path == "/_page/page.js") return script;
  return none;
}

}  // namespace devserver
