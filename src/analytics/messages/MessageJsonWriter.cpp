#include "analytics/messages/MessageJsonWriter.h"

#include <array>
#include <charconv>
#include <cstddef>

#include <nlohmann/json.hpp>

namespace orvex {

namespace {

// Printable ASCII other than the quote and the backslash is written as it is by every JSON writer.
constexpr std::array<bool, 256> kPlain = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c <= 0x7E; ++c) plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
  return plain;
}();

bool Plain(std::string_view text) {
  for (const char ch : text)
    if (!kPlain[static_cast<unsigned char>(ch)]) return false;
  return true;
}

}  // namespace

MessageJsonWriter::MessageJsonWriter(std::string& out) : out_(out) { out_ += '{'; }

void MessageJsonWriter::AppendString(std::string& out, std::string_view value) {
  if (Plain(value)) {
    out += '"';
    out += value;
    out += '"';
    return;
  }
  // Anything else takes the JSON library's own escaping, so the bytes stay exactly its bytes.
  out += nlohmann::ordered_json(std::string(value)).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// Keys are the kinds' own member names, plain ASCII: written without a scan.
void MessageJsonWriter::Key(std::string_view key) {
  out_.append(first_ ? "\"" : ",\"", first_ ? 1 : 2);
  first_ = false;
  out_ += key;
  out_.append("\":", 2);
}

void MessageJsonWriter::Member(std::string_view key, int value) {
  Key(key);
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out_.append(digits, end);
}

void MessageJsonWriter::Member(std::string_view key, std::string_view value) {
  Key(key);
  AppendString(out_, value);
}

void MessageJsonWriter::MemberOrNull(std::string_view key, const std::optional<std::string>& value) {
  if (value) {
    Member(key, std::string_view(*value));
  } else {
    Key(key);
    out_ += "null";
  }
}

void MessageJsonWriter::Finish() { out_ += '}'; }

}  // namespace orvex
