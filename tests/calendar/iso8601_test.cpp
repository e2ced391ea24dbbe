// ISO 8601 texts as the wall clock and the SDK read and write them.
#include "calendar/Iso8601.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using calendar::IsoForm;
using calendar::IsoZone;

// The parsed text is written out again, so a row can state the accepted value as plain text. A
// refusal comes back as nullopt, which cannot be mistaken for an empty string.
std::optional<std::string> roundTrip(const char* text, IsoForm form) {
  const auto parsed = calendar::parseIso8601(text, form);
  if (!parsed) return std::nullopt;
  return calendar::formatIso8601(parsed->time, parsed->zone);
}

// An accepted row may come back shorter than it went in: trailing zeros of the fraction go, so
// .1200000 becomes .12 and .000 vanishes with its point, and digits past the seventh are cut, not
// rounded, so .123456789 becomes .1234567.
TEST(Iso8601, OnlyTheFixedFormIsRead) {
  struct Case {
    const char* text;
    IsoForm form;
    const char* read;  // written back; nullptr when refused
  } cases[] = {
      {"2026-12-22T08:00:00", IsoForm::Seconds, "2026-12-22T08:00:00"},
      {"2024-02-29T23:59:59", IsoForm::Seconds, "2024-02-29T23:59:59"},
      {"2026-12-22T08:00:00.5+01:00", IsoForm::FractionAndZone, "2026-12-22T08:00:00.5+01:00"},
      {"2026-12-22T08:00:00.1200000Z", IsoForm::FractionAndZone, "2026-12-22T08:00:00.12Z"},
      {"2026-12-22T08:00:00.123456789-05:30", IsoForm::FractionAndZone, "2026-12-22T08:00:00.1234567-05:30"},
      {"2026-12-22T08:00:00.000Z", IsoForm::FractionAndZone, "2026-12-22T08:00:00Z"},
      // The date library alone would take all of these.
      {"2026-1-2T3:04:05", IsoForm::Seconds, nullptr},
      {"2026-12-22T08:00:60", IsoForm::Seconds, nullptr},
      {"+2026-12-22T08:00:00", IsoForm::Seconds, nullptr},
      {"2026-12-22T08:00:00+1:00", IsoForm::FractionAndZone, nullptr},
      {"2026-12-22T08:00:00+0100", IsoForm::FractionAndZone, nullptr},
      // Out of range or malformed.
      {"2023-02-29T00:00:00", IsoForm::Seconds, nullptr},
      {"2026-13-01T00:00:00", IsoForm::Seconds, nullptr},
      {"2026-12-22T24:00:00", IsoForm::Seconds, nullptr},
      {"2026-12-22T08:60:00", IsoForm::Seconds, nullptr},
      {"2026-12-22T08:00:00+24:00", IsoForm::FractionAndZone, nullptr},
      {"2026-12-22T08:00:00+01:60", IsoForm::FractionAndZone, nullptr},
      {"2026-12-22T08:00:00.Z", IsoForm::FractionAndZone, nullptr},
      {"2026-12-22T08:00:00Zx", IsoForm::FractionAndZone, nullptr},
      {"2026-12-22 08:00:00", IsoForm::FractionAndZone, nullptr},
      {"2026-12-22T08:00:00Z", IsoForm::Seconds, nullptr},
      {"2026-12-22T08:00:00.5", IsoForm::Seconds, nullptr},
      {"2026-12-22T08:00", IsoForm::FractionAndZone, nullptr},
      {"", IsoForm::FractionAndZone, nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> read = roundTrip(c.text, c.form);
    // A refused row holds nullptr, from which no std::string may be built, so the two kinds of row
    // are compared apart.
    if (c.read) {
      EXPECT_EQ(read, std::optional<std::string>(c.read)) << c.text;
    } else {
      EXPECT_EQ(read, std::nullopt) << c.text;
    }
  }
}

TEST(Iso8601, ZonesAndDatesAreWrittenWithTwoDigitFields) {
  // Month, day and hour are all below ten, so a field written without its leading zero shows up in
  // the expected texts.
  const date::local_time<calendar::Ticks> t = date::local_days{date::year(2026) / 1 / 9} + std::chrono::hours(7);
  // With no zone given, nothing follows the seconds.
  EXPECT_EQ(calendar::formatIso8601(t), "2026-01-09T07:00:00");
  EXPECT_EQ(calendar::formatIso8601(t, {IsoZone::Kind::Utc}), "2026-01-09T07:00:00Z");
  // The sign belongs to the whole offset: 330 minutes is 5 hours and 30 minutes, written once with
  // a minus in front.
  EXPECT_EQ(calendar::formatIso8601(t, {IsoZone::Kind::Offset, std::chrono::minutes(-330)}), "2026-01-09T07:00:00-05:30");
  // An offset of zero stays +00:00; only the Utc kind is written as Z.
  EXPECT_EQ(calendar::formatIso8601(t, {IsoZone::Kind::Offset, std::chrono::minutes(0)}), "2026-01-09T07:00:00+00:00");
  EXPECT_EQ(calendar::formatIsoDate(date::year(2026) / 1 / 9), "2026-01-09");
}

}  // namespace
