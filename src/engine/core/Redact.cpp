#include "engine/core/Redact.h"

#include <cctype>

namespace engine {

namespace {

bool endsWord(char c) { return std::isspace(static_cast<unsigned char>(c)) || c == '"' || c == '\'' || c == ','; }

// One word without spaces loses everything from its authority's start up to its last '@': after
// "://" when no '@' comes before that, else from the word's start when a ':' comes before the '@'
// (a bare "user:secret@host"; "name@example.org" stays). The last '@' of the whole word is taken
// rather than the authority's, so that a password holding '/', '?' or '#' is removed too; a path
// with an '@' then loses more than the credentials, which is the safe side for a log line. What is
// left holds no '@', so a second pass changes nothing.
std::string redactWord(std::string_view word) {
  const std::size_t at = word.rfind('@');
  if (at == std::string_view::npos) return std::string(word);
  const std::size_t scheme = word.find("://");
  std::size_t start = 0;
  if (scheme != std::string_view::npos && scheme < at && word.substr(0, scheme).find('@') == std::string_view::npos)
    start = scheme + 3;
  else if (word.substr(0, at).find(':') == std::string_view::npos)
    return std::string(word);
  std::string out(word.substr(0, start));
  out += word.substr(at + 1);
  return out;
}

}  // namespace

std::string withoutCredentials(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (endsWord(text[i])) {
      out += text[i++];
      continue;
    }
    std::size_t j = i;
    while (j < text.size() && !endsWord(text[j])) ++j;
    std::string_view word = text.substr(i, j - i);
    // "--flag=value": the value is the word.
    const std::size_t eq = word.starts_with("-") ? word.find('=') : std::string_view::npos;
    if (eq != std::string_view::npos) {
      out += word.substr(0, eq + 1);
      out += redactWord(word.substr(eq + 1));
    } else {
      out += redactWord(word);
    }
    i = j;
  }
  return out;
}

}  // namespace engine
