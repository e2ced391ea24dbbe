/*
 * Turns parsed JSON into checked C++ values and stops at the first fault with a message that
 * carries the path to it. parseFile supplies the document; readers then walk down it through
 * member, array and element, each step returning a new reader with a longer path. The typed
 * getters fetch a member, test it and convert it, and every refusal found on the way goes through
 * fail. Readers only point into the document, so it must outlive them.
 */
#include "scenes/ContentReader.h"

#include <cctype>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/BoundedFile.h"
#include "engine/core/BoundedJson.h"

namespace {

using nlohmann::json;

std::string quoted(const char* name) { return std::string("\"") + name + "\""; }

// What a value is, for "must be X, got Y" messages.
std::string describe(const json& v) {
  if (v.is_string()) return "the text " + engine::shortJsonText(v);
  if (v.is_number() || v.is_boolean() || v.is_null()) return v.dump();
  return v.is_array() ? "an array" : "an object";
}

// Stream output drops trailing zeros, so a limit of 0 reads "0" in a message where std::to_string
// would print "0.000000".
std::string shortNumber(float v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

}  // namespace

json ContentReader::parseFile(const std::filesystem::path& file, const std::string& shown) {
  std::string text;
  switch (engine::readBoundedFile(file, kMaxFileBytes, text)) {
    case engine::BoundedRead::CannotOpen: throw ContentError(shown + ": cannot be read (missing or not accessible)");
    case engine::BoundedRead::ReadFailed: throw ContentError(shown + ": cannot be read");
    case engine::BoundedRead::TooLarge:
      throw ContentError(shown + ": larger than " + std::to_string(kMaxFileBytes) + " bytes, not a content table");
    case engine::BoundedRead::Ok: break;
  }
  // The parser's callback raises this flag while parsing; it is looked at only afterwards, so a
  // syntax error is reported before excessive depth.
  bool tooDeep = false;
  json parsed;
  try {
    parsed = json::parse(text, engine::jsonDepthLimit(kMaxDepth, tooDeep));
  } catch (const json::parse_error& e) {
    // The library's text carries the line and column of the fault.
    throw ContentError(shown + ": not valid JSON (" + e.what() + ")");
  }
  if (tooDeep) throw ContentError(shown + ": nested deeper than " + std::to_string(kMaxDepth) + " levels");
  return parsed;
}

// The type check comes first because find on a non-object yields end, which would be reported as a
// missing member instead of a wrong type.
ContentReader ContentReader::member(const char* name) const {
  if (!value_->is_object()) fail("must be an object, got " + describe(*value_));
  const auto it = value_->find(name);
  if (it == value_->end()) fail("lacks the member " + quoted(name));
  ContentReader v(*it, where_ + ": " + quoted(name));
  // Makes fail continue the sentence after the quoted name with a space instead of a colon.
  v.named_ = true;
  return v;
}

// Both bounds are inclusive. Equal bounds shorten the message to one number, as in "has 14
// entries, needs 15"; the default upper bound turns it into "at least".
ContentReader ContentReader::array(const char* name, size_t minSize, size_t maxSize) const {
  ContentReader list = member(name);
  if (!list.value().is_array()) list.fail("must be an array, got " + describe(list.value()));
  const size_t n = list.size();
  if (n < minSize || n > maxSize) {
    std::string want = minSize == maxSize ? std::to_string(minSize)
                       : maxSize == SIZE_MAX ? "at least " + std::to_string(minSize)
                                             : std::to_string(minSize) + " to " + std::to_string(maxSize);
    list.fail("has " + std::to_string(n) + " entries, needs " + want);
  }
  return list;
}

// Does no check of its own: the value must be an array and i below size(), since indexing a const
// array past its end is undefined.
ContentReader ContentReader::element(size_t i, const std::string& label) const {
  return ContentReader((*value_)[i], where_ + ": " + label);
}

int32_t ContentReader::integer(const char* name, int64_t min, int64_t max) const {
  const ContentReader v = member(name);
  const json& j = v.value();
  bool ok = j.is_number_integer();
  int64_t x = 0;
  // The library stores non-negative literals as unsigned. One above INT64_MAX would turn negative
  // in the cast and could slip past the range test, so it is refused beforehand.
  if (ok && j.is_number_unsigned()) {
    ok = j.get<uint64_t>() <= static_cast<uint64_t>(INT64_MAX);
    if (ok) x = static_cast<int64_t>(j.get<uint64_t>());
  } else if (ok) {
    x = j.get<int64_t>();
  }
  if (!ok || x < min || x > max)
    v.fail("must be an integer from " + std::to_string(min) + " to " + std::to_string(max) + ", got " + describe(j));
  // Loses nothing only while the caller's min and max themselves lie within 32 bits; nothing here
  // checks that.
  return static_cast<int32_t>(x);
}

float ContentReader::asNumber(float min, bool minExclusive) const {
  const json& j = *value_;
  // Checked before the conversion, because get<double> also accepts a boolean and throws the
  // library's own error for a text. The 1e30 cap keeps the later cast well inside float's range of
  // about 3.4e38.
  const bool isNum = j.is_number();
  const double x = isNum ? j.get<double>() : 0.0;
  if (!isNum || !std::isfinite(x) || std::fabs(x) > 1e30 || (minExclusive ? x <= min : x < min))
    fail(std::string("must be a number ") + (minExclusive ? "above " : "of at least ") + shortNumber(min) + ", got " +
         describe(j));
  return static_cast<float>(x);
}

float ContentReader::number(const char* name, float min, bool minExclusive) const {
  return member(name).asNumber(min, minExclusive);
}

std::string ContentReader::string(const char* name, bool allowEmpty) const {
  const ContentReader v = member(name);
  if (!v.value().is_string()) v.fail("must be a text, got " + describe(v.value()));
  std::string s = v.value().get<std::string>();
  if (!allowEmpty && s.empty()) v.fail("must not be empty");
  return s;
}

bool ContentReader::boolean(const char* name) const {
  const ContentReader v = member(name);
  if (!v.value().is_boolean()) v.fail("must be true or false, got " + describe(v.value()));
  return v.value().get<bool>();
}

engine::Vec3 ContentReader::asVec3() const {
  const json& j = *value_;
  const bool ok = j.is_array() && j.size() == 3 && j[0].is_number() && j[1].is_number() && j[2].is_number();
  if (!ok) fail("must be a position [x, y, z], got " + (j.is_array() ? engine::shortJsonText(j) : describe(j)));
  engine::Vec3 v{j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
  // A number that is finite as a double can still overflow a float, so the test looks at the
  // converted components.
  if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) fail("must hold finite numbers");
  return v;
}

engine::Vec3 ContentReader::vec3(const char* name) const { return member(name).asVec3(); }

engine::Color ContentReader::color(const char* name) const {
  const ContentReader v = member(name);
  const json& j = v.value();
  bool ok = j.is_string();
  std::string s = ok ? j.get<std::string>() : "";
  ok = ok && (s.size() == 7 || s.size() == 9) && s[0] == '#';
  // The cast matters: isxdigit is undefined for a negative char, which a non-ASCII byte can be.
  // Starting at 1 skips the '#'.
  for (size_t i = 1; ok && i < s.size(); ++i) ok = std::isxdigit(static_cast<unsigned char>(s[i])) != 0;
  if (!ok) v.fail("must be a colour \"#rrggbb\" or \"#rrggbbaa\", got " + describe(j));
  return engine::Color::fromHex(s.c_str());
}

// For a list entry the result reads like "stage.json: maps: ..." with a colon before the reason;
// after a named member the reason follows directly, as in "gem" must be an integer.
void ContentReader::fail(const std::string& why) const {
  throw ContentError(where_ + (named_ ? " " : ": ") + why);
}
