// The JSON text of stored values and the ISO 8601 date-time form.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "analytics/core/DateTime.h"
#include "analytics/core/OrvexJson.h"
#include "analytics/core/OrvexTimeUtils.h"

using orvex::DateTime;
using orvex::OrvexJson;
using Kind = orvex::DateTime::Kind;

namespace {
// Runs the test in a fixed zone (POSIX TZ rules need no zone database): "IST-5:30" is UTC+05:30.
class ZoneGuard {
 public:
  explicit ZoneGuard(const char* tz) {
    // The old value is copied before setenv, which may invalidate the pointer getenv returned.
    if (const char* old = std::getenv("TZ")) saved_ = old, hadOld_ = true;
    setenv("TZ", tz, 1);
    // The C library picks up the changed TZ here; the destructor repeats the call after restoring
    // it.
    tzset();
  }
  ~ZoneGuard() {
    if (hadOld_) {
      setenv("TZ", saved_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::string saved_;
  // Tells a variable that was unset from one set to an empty text, so the destructor can restore
  // either state.
  bool hadOld_ = false;
};
}  // namespace

TEST(ValueEncoding, ScalarsAndStrings) {
  EXPECT_EQ(OrvexJson::Encode(5), "5");
  EXPECT_EQ(OrvexJson::Encode(-12), "-12");
  EXPECT_EQ(OrvexJson::Encode(static_cast<std::int64_t>(1767225600123)), "1767225600123");
  EXPECT_EQ(OrvexJson::Encode(std::string("abc")), "\"abc\"");
  EXPECT_EQ(OrvexJson::Encode(std::string("a\"b\n")), "\"a\\\"b\\n\"");
  EXPECT_EQ(OrvexJson::Encode(true), "true");
  EXPECT_EQ(OrvexJson::Encode(std::string("\xff")), "\"\xEF\xBF\xBD\"");  // bad UTF-8 replaced, no throw
  // "b" stays ahead of "a": members are written in insertion order.
  EXPECT_EQ(OrvexJson::Encode(OrvexJson::Json{{"b", 1}, {"a", "x"}}), "{\"b\":1,\"a\":\"x\"}");
}

TEST(ValueEncoding, DateTimeFractionAndZone) {
  ZoneGuard zone("IST-5:30");
  struct Case {
    // Units of 100 ns, seven digits to the second: 5'000'000 gives ".5", 1 gives ".0000001" and 0
    // gives no fraction at all.
    std::int64_t subSecondTicks;
    Kind kind;
    const char* text;
  } cases[] = {
      {0, Kind::Utc, "2024-01-02T03:04:05Z"},
      {5'000'000, Kind::Utc, "2024-01-02T03:04:05.5Z"},
      {1'200'000, Kind::Utc, "2024-01-02T03:04:05.12Z"},
      {1'234'567, Kind::Utc, "2024-01-02T03:04:05.1234567Z"},
      {1, Kind::Utc, "2024-01-02T03:04:05.0000001Z"},
      {0, Kind::Local, "2024-01-02T03:04:05+05:30"},
      {2'500'000, Kind::Local, "2024-01-02T03:04:05.25+05:30"},
  };
  for (const auto& c : cases) {
    // The civil fields are read in the given kind, so the local cases print the same 03:04:05 with
    // +05:30 added, not a shifted hour.
    const DateTime d = DateTime::FromCivil(2024, 1, 2, 3, 4, 5, c.subSecondTicks, c.kind);
    EXPECT_EQ(d.ToIso8601(), c.text);
    EXPECT_EQ(OrvexJson::Encode(d), std::string("\"") + c.text + "\"");
    // The kind survives the round trip through the suffix alone: Z reads back as Utc, an offset as
    // Local.
    const DateTime back = OrvexJson::Decode<DateTime>(OrvexJson::Encode(d));
    EXPECT_EQ(back, d) << c.text;
    EXPECT_EQ(back.GetKind(), c.kind) << c.text;
  }
}

TEST(ValueEncoding, DateTimeFromOtherZonesAndNegativeOffsets) {
  ZoneGuard zone("EST5");  // UTC-05:00
  // 12:00 at +02:00 is 10:00 UTC, which is 05:00 in this zone. The original offset is not kept;
  // the value becomes Local.
  const auto fromOffset = DateTime::ParseIso8601("2024-03-01T12:00:00+02:00");
  ASSERT_TRUE(fromOffset);
  EXPECT_EQ(fromOffset->GetKind(), Kind::Local);
  EXPECT_EQ(fromOffset->ToIso8601(), "2024-03-01T05:00:00-05:00");  // same instant, local view
  // A text without a zone is taken as local time, so its hour does not move.
  const auto noZone = DateTime::ParseIso8601("2024-03-01T12:00:00");
  ASSERT_TRUE(noZone);
  EXPECT_EQ(noZone->ToIso8601(), "2024-03-01T12:00:00-05:00");
  const auto longFraction = DateTime::ParseIso8601("2024-03-01T12:00:00.123456789Z");
  ASSERT_TRUE(longFraction);
  // Digits past the seventh are cut, not rounded: rounding .123456789 would give 1'234'568.
  EXPECT_EQ(longFraction->SubSecondTicks(), 1'234'567);
  // Local midnight of a date, as the counters store it, keeps its day in the local view.
  const DateTime midnight = DateTime::FromCivil(2024, 3, 1, 0, 0, 0, 0, Kind::Local);
  EXPECT_EQ(orvex::OrvexTimeUtils::DateToString(midnight), "2024-03-01");
  EXPECT_EQ(orvex::OrvexTimeUtils::DateToString(midnight.ToUtc()), "2024-03-01");
  // Midnight at UTC-05:00 is 05:00 UTC on the same date.
  EXPECT_EQ(midnight.ToUtc().Hour(), 5);
}

TEST(ValueEncoding, TextsThatAreNotTheRequestedTypeAreRefused) {
  EXPECT_THROW(OrvexJson::Decode<int>("abc"), std::exception);
  EXPECT_THROW(OrvexJson::Decode<int>(""), std::exception);
  // The whole text must be one value; anything after it is refused, though the blanks around " 7 "
  // below are accepted.
  EXPECT_THROW(OrvexJson::Decode<int>("5 6"), std::exception);
  EXPECT_THROW(OrvexJson::Decode<int>("\"5\""), std::exception);
  // A fraction is refused rather than cut to 5.
  EXPECT_THROW(OrvexJson::Decode<int>("5.5"), std::exception);
  // This is 2^32, which would become 0 if it were squeezed into 32 bits; a value out of range
  // throws instead.
  EXPECT_THROW(OrvexJson::Decode<int>("4294967296"), std::exception);
  EXPECT_THROW(OrvexJson::Decode<std::string>("5"), std::exception);
  EXPECT_THROW(OrvexJson::Decode<std::string>("\"unterminated"), std::exception);
  // Month 13 is refused, not carried over into the next year.
  EXPECT_THROW(OrvexJson::Decode<DateTime>("\"2024-13-01T00:00:00Z\""), std::exception);
  // The date and the time must be joined by T; a space is not accepted.
  EXPECT_THROW(OrvexJson::Decode<DateTime>("\"2024-01-01 00:00:00Z\""), std::exception);
  EXPECT_EQ(OrvexJson::Decode<int>(" 7 "), 7);
  EXPECT_EQ(OrvexJson::Decode<std::int64_t>("-1767225600123"), -1767225600123);
  EXPECT_EQ(OrvexJson::Decode<std::string>("\"a\\u00e9\""), "a\xC3\xA9");
}

TEST(ValueEncoding, DateStringHasTwoDigitMonthAndDay) {
  // Month 1 and day 9 are padded to 01 and 09.
  EXPECT_EQ(orvex::OrvexTimeUtils::DateToString(DateTime::FromCivil(2026, 1, 9, 23, 0, 0, 0, Kind::Utc)), "2026-01-09");
  EXPECT_EQ(orvex::OrvexTimeUtils::DateToString(DateTime::FromCivil(2026, 12, 31, 0, 0, 0, 0, Kind::Utc)), "2026-12-31");
}
