#pragma once
// Typed, checked access to the JSON of one content file. Each reader knows the path of entries
// that led to its value, so a refusal names the file and the entry, e.g.
//   content/levels.json: level 12 ("Forest 3"): enemy 4: "evolution" must be an integer from 0 to 14, got 15
// The first fault throws ContentError; GameContent::load catches it and reports its text.
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/core/Math.h"

class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ContentReader {
 public:
  // `where` is the path to the value: the file name, then entries joined by ": ".
  ContentReader(const nlohmann::json& value, std::string where) : value_(&value), where_(std::move(where)) {}

  // The deepest nesting a content file may have: the files need five levels at most, and every
  // value stays shallow enough to be printed in a message.
  static constexpr int kMaxDepth = 32;

  // Reads and parses a whole file; `shown` is the name used in messages. Throws ContentError when the
  // file is missing or unreadable, larger than kMaxFileBytes (the largest table is 34 KB), not JSON
  // or nested deeper than kMaxDepth.
  static constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;
  static nlohmann::json parseFile(const std::filesystem::path& file, const std::string& shown);

  const nlohmann::json& value() const { return *value_; }
  const std::string& where() const { return where_; }

  // A required member of an object; its name in quotes extends the path.
  ContentReader member(const char* name) const;
  // An array member, with its size checked against [minSize, maxSize].
  ContentReader array(const char* name, size_t minSize = 0, size_t maxSize = SIZE_MAX) const;
  size_t size() const { return value_->size(); }
  // Element i of an array, its path extended by `label`.
  ContentReader element(size_t i, const std::string& label) const;

  int32_t integer(const char* name, int64_t min, int64_t max) const;
  float number(const char* name, float min, bool minExclusive) const;  // finite, >= or > min
  float positive(const char* name) const { return number(name, 0.0f, true); }
  std::string string(const char* name, bool allowEmpty = true) const;
  bool boolean(const char* name) const;
  engine::Vec3 vec3(const char* name) const;      // [x, y, z]
  engine::Vec3 asVec3() const;                    // this value as [x, y, z]
  engine::Color color(const char* name) const;    // "#rrggbb" or "#rrggbbaa"
  float asNumber(float min, bool minExclusive) const;

  // Throws ContentError "<where>: <why>", or "<where> <why>" for a named member ("hp" must be ...).
  [[noreturn]] void fail(const std::string& why) const;

 private:
  const nlohmann::json* value_;
  std::string where_;
  bool named_ = false;  // the path ends in a member name
};
