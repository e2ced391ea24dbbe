#include "calendar/Iso8601.h"

#include <algorithm>
#include <sstream>

namespace calendar {

namespace {

constexpr std::string_view kDateTimeShape = "dddd-dd-ddTdd:dd:dd";
constexpr std::string_view kOffsetShape = "+dd:dd";  // '+' stands for either sign
constexpr size_t kMaxFractionDigits = 7;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// True when text has shape's length and a digit wherever shape has 'd', a sign for '+', and the
// same character elsewhere. date::parse alone also takes one-digit fields and a leap second.
bool hasShape(std::string_view text, std::string_view shape) {
  if (text.size() != shape.size()) return false;
  for (size_t i = 0; i < shape.size(); ++i) {
    const char c = text[i];
    if (shape[i] == 'd' ? !isDigit(c) : shape[i] == '+' ? c != '+' && c != '-' : c != shape[i]) return false;
  }
  return true;
}

int twoDigits(std::string_view text, size_t pos) { return (text[pos] - '0') * 10 + (text[pos + 1] - '0'); }

}  // namespace

std::optional<IsoTime> parseIso8601(std::string_view text, IsoForm form) {
  if (text.size() < kDateTimeShape.size() || !hasShape(text.substr(0, kDateTimeShape.size()), kDateTimeShape))
    return std::nullopt;
  if (twoDigits(text, 17) > 59) return std::nullopt;  // no leap seconds in 100 ns ticks
  size_t end = kDateTimeShape.size();  // of the date, the time and the digits of the fraction kept
  size_t pos = end;
  if (form == IsoForm::FractionAndZone && pos < text.size() && text[pos] == '.') {
    ++pos;
    const size_t first = pos;
    while (pos < text.size() && isDigit(text[pos])) ++pos;
    if (pos == first) return std::nullopt;
    end = first + std::min(pos - first, kMaxFractionDigits);
  }
  IsoTime out;
  const std::string_view zone = text.substr(pos);
  if (form == IsoForm::Seconds || zone.empty()) {
    if (!zone.empty()) return std::nullopt;
  } else if (zone == "Z") {
    out.zone.kind = IsoZone::Kind::Utc;
  } else if (hasShape(zone, kOffsetShape) && twoDigits(zone, 1) <= 23 && twoDigits(zone, 4) <= 59) {
    const std::chrono::minutes offset(twoDigits(zone, 1) * 60 + twoDigits(zone, 4));
    out.zone = {IsoZone::Kind::Offset, zone[0] == '-' ? -offset : offset};
  } else {
    return std::nullopt;
  }
  std::istringstream in{std::string(text.substr(0, end))};
  // g++ 12 reports a seconds field inside date.h's parser as maybe uninitialised once inlined here;
  // the parser sets it before use, so the warning is silenced for this one call (clang has no such
  // warning, and would warn about the unknown name).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
  in >> date::parse("%FT%T", out.time);  // checks the calendar date and the time of day
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
  if (in.fail() || in.peek() != std::char_traits<char>::eof()) return std::nullopt;
  return out;
}

std::string formatIso8601(date::local_time<Ticks> time, IsoZone zone) {
  std::string out = date::format("%FT%T", time);  // seven fraction digits, always
  while (out.back() == '0') out.pop_back();
  if (out.back() == '.') out.pop_back();
  switch (zone.kind) {
    case IsoZone::Kind::None: break;
    case IsoZone::Kind::Utc: out += 'Z'; break;
    case IsoZone::Kind::Offset:
      out += zone.offset < std::chrono::minutes(0) ? '-' : '+';
      out += date::format("%H:%M", std::chrono::abs(zone.offset));
      break;
  }
  return out;
}

std::string formatIsoDate(date::year_month_day date) { return date::format("%F", date); }

}  // namespace calendar
