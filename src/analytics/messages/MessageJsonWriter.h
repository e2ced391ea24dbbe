#pragma once
// Writes one message as compact JSON text straight into a string, member by member, in the order
// given: the same bytes the JSON library's compact dump writes (strings with the standard escapes,
// other UTF-8 as it is, invalid UTF-8 replaced by U+FFFD), without building a document first. A
// message is built on the game's thread for every event, so this is the cheap path.
#include <optional>
#include <string>
#include <string_view>

namespace orvex {

class MessageJsonWriter {
 public:
  // Appends "{" to out; Finish() appends "}".
  explicit MessageJsonWriter(std::string& out);

  // Keys must be plain ASCII names (they are written as they are).
  void Member(std::string_view key, int value);
  void Member(std::string_view key, std::string_view value);
  // null when the value is not set.
  void MemberOrNull(std::string_view key, const std::optional<std::string>& value);
  void Finish();

  // Appends value as a JSON string (quotes included).
  static void AppendString(std::string& out, std::string_view value);

 private:
  void Key(std::string_view key);

  std::string& out_;
  bool first_ = true;
};

}  // namespace orvex
