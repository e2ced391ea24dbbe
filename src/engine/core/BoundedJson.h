#pragma once
// JSON text from outside the program (saves, content files, configuration) parsed with a bound on
// its nesting. The parser itself keeps its own stack, but dumping, copying and comparing a value
// recurse once per level, so a text nested 100,000 deep parses fine and then overflows the stack
// when it is printed in an error line. Text nested deeper than its reader can use is refused while
// it is parsed, before any deep tree is built. Header-only: the development service uses it too,
// without linking the engine.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// The parser callback that refuses nesting deeper than `maxDepth` arrays and objects and sets
// `tooDeep` then. It sees each array or object start with the depth outside it (0 for the root);
// one refused there is skipped with all it holds, so no deep tree is built.
template <class Json = nlohmann::json>
auto jsonDepthLimit(int maxDepth, bool& tooDeep) {
  tooDeep = false;
  return [maxDepth, &tooDeep](int depth, typename Json::parse_event_t event, Json&) {
    if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) && depth >= maxDepth) {
      tooDeep = true;
      return false;
    }
    return true;
  };
}

// `text` as JSON, or a discarded value (is_discarded()) when it is not JSON or is nested more than
// `maxDepth` deep; `tooDeep` tells the two apart. Never throws.
template <class Json = nlohmann::json>
Json parseBoundedJson(std::string_view text, int maxDepth, bool& tooDeep) {
  Json parsed = Json::parse(text.begin(), text.end(), jsonDepthLimit<Json>(maxDepth, tooDeep), /*allow_exceptions=*/false);
  if (tooDeep) return Json(Json::value_t::discarded);
  return parsed;
}

// A value as compact JSON text of at most `maxChars` characters (cut with "..."), for error lines.
template <class Json>
std::string shortJsonText(const Json& value, size_t maxChars = 120) {
  std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (text.size() > maxChars) text = text.substr(0, maxChars) + "...";
  return text;
}

}  // namespace engine
