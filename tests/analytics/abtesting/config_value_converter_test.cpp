// The standard conversions of received values to field types, and the invariant text of a value.
#include "analytics/abtesting/ConfigValueConverter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

using orvex::ConfigValueConverter;
using Json = ConfigValueConverter::Json;

namespace {

// One received value and what each field type makes of it; nullopt: refused, the field keeps its value.
struct Case {
  // Parsed by Json::parse before conversion, so a JSON string needs its own quotes: "5" is the
  // number 5, while R"("12")" is the text 12. The two kinds follow different rules, which is why
  // numbers and quoted numbers have separate rows.
  const char* json;
  std::optional<int> toInt;
  std::optional<std::int64_t> toLong;
  // Compared with exact equality, so the expected value has to be a float literal: the number 2.6
  // must give 2.6f, the nearest float, not the double 2.6.
  std::optional<float> toFloat;
  std::optional<double> toDouble;
  std::optional<bool> toBool;
  std::optional<std::string> toString;
};

// Converts to an empty optional of whatever type the column has, so one short word marks a refusal
// in any of them.
constexpr auto no = std::nullopt;

// JSON numbers are rounded to an integer and then range-checked, so 2.6 gives 3 and 2147483648
// fits a long but not an int. Text is stricter: "1.5" and "5.0" are refused for integers though
// they parse as floating point. Text becomes a bool just from true or false, in any case and with
// spaces around it, so "12" is refused where the number 5 gives true. Text that is too large for a
// float, such as "1e39", is refused instead of becoming infinity.
const Case kCases[] = {
    {"5", 5, 5, 5.0f, 5.0, true, "5"},
    {"0", 0, 0, 0.0f, 0.0, false, "0"},
    {"-7", -7, -7, -7.0f, -7.0, true, "-7"},
    {"2147483647", 2147483647, 2147483647, 2147483647.0f, 2147483647.0, true, "2147483647"},
    {"2147483648", no, 2147483648LL, 2147483648.0f, 2147483648.0, true, "2147483648"},
    {"-2147483649", no, -2147483649LL, -2147483649.0f, -2147483649.0, true, "-2147483649"},
    {"9223372036854775808", no, no, 9223372036854775808.0f, 9223372036854775808.0, true, "9223372036854775808"},
    {"2.5", 2, 2, 2.5f, 2.5, true, "2.5"},  // halves round to even
    {"3.5", 4, 4, 3.5f, 3.5, true, "3.5"},
    {"-2.5", -2, -2, -2.5f, -2.5, true, "-2.5"},
    {"2.6", 3, 3, 2.6f, 2.6, true, "2.6"},
    {"1.0", 1, 1, 1.0f, 1.0, true, "1"},
    {"1e300", no, no, no, 1e300, true, "1e+300"},
    {"9.3e18", no, no, 9.3e18f, 9.3e18, true, "9.3e+18"},
    {"true", 1, 1, 1.0f, 1.0, true, "True"},
    {"false", 0, 0, 0.0f, 0.0, false, "False"},
    {R"("12")", 12, 12, 12.0f, 12.0, no, "12"},
    {R"(" -12 ")", -12, -12, -12.0f, -12.0, no, " -12 "},
    {R"("+3")", 3, 3, 3.0f, 3.0, no, "+3"},
    {R"("1.5")", no, no, 1.5f, 1.5, no, "1.5"},
    {R"(".5")", no, no, 0.5f, 0.5, no, ".5"},
    {R"("-2e3")", no, no, -2000.0f, -2000.0, no, "-2e3"},
    {R"("5.0")", no, no, 5.0f, 5.0, no, "5.0"},
    {R"("99999999999")", no, 99999999999LL, 99999999999.0f, 99999999999.0, no, "99999999999"},
    {R"("1e39")", no, no, no, 1e39, no, "1e39"},
    {R"("abc")", no, no, no, no, no, "abc"},
    {R"("")", no, no, no, no, no, ""},
    {R"("0x10")", no, no, no, no, no, "0x10"},
    {R"("++1")", no, no, no, no, no, "++1"},
    {R"("NaN")", no, no, no, no, no, "NaN"},
    {R"("Infinity")", no, no, no, no, no, "Infinity"},
    {R"("1 2")", no, no, no, no, no, "1 2"},
    {R"(" TRUE ")", no, no, no, no, true, " TRUE "},
    {R"("False")", no, no, no, no, false, "False"},
    {R"("yes")", no, no, no, no, no, "yes"},
    {"null", no, no, no, no, no, no},
    {"[1]", no, no, no, no, no, no},
    {R"({"a":1})", no, no, no, no, no, no},
};

}  // namespace

TEST(ConfigValueConverterTest, ConversionTable) {
  for (const Case& c : kCases) {
    const Json v = Json::parse(c.json);
    // Both sides are optionals, so this checks a refusal as well as a converted value.
    EXPECT_EQ(ConfigValueConverter::To<int>(v), c.toInt) << c.json;
    EXPECT_EQ(ConfigValueConverter::To<std::int64_t>(v), c.toLong) << c.json;
    EXPECT_EQ(ConfigValueConverter::To<float>(v), c.toFloat) << c.json;
    EXPECT_EQ(ConfigValueConverter::To<double>(v), c.toDouble) << c.json;
    EXPECT_EQ(ConfigValueConverter::To<bool>(v), c.toBool) << c.json;
    EXPECT_EQ(ConfigValueConverter::To<std::string>(v), c.toString) << c.json;
  }
}

// To<Nullable> returns an optional of an optional: an empty outer one means refused, an empty
// inner one means null was accepted. Plain std::string refuses null in the table above.
TEST(ConfigValueConverterTest, NullableTextTakesNullAndRefusesStructures) {
  using Nullable = std::optional<std::string>;
  // The expected value is wrapped by hand, because a bare std::nullopt would compare as a refusal
  // and not as an accepted null.
  EXPECT_EQ(ConfigValueConverter::To<Nullable>(Json()), std::optional<Nullable>(Nullable()));
  EXPECT_EQ(ConfigValueConverter::To<Nullable>(Json("x")), std::optional<Nullable>("x"));
  EXPECT_EQ(ConfigValueConverter::To<Nullable>(Json(4)), std::optional<Nullable>("4"));
  EXPECT_EQ(ConfigValueConverter::To<Nullable>(Json::array()), std::nullopt);
}

TEST(ConfigValueConverterTest, IntegerBoundsAfterRounding) {
  // Above the int maximum as received, yet accepted, because the range check follows the rounding.
  EXPECT_EQ(ConfigValueConverter::To<int>(Json(2147483647.4)), 2147483647);
  EXPECT_EQ(ConfigValueConverter::To<int>(Json(2147483647.5)), std::nullopt);  // rounds to 2^31
  EXPECT_EQ(ConfigValueConverter::To<int>(Json(-2147483648.5)), std::numeric_limits<int>::min());  // even
  // 2^63 is one past the largest int64, and that maximum has no exact double; converted to double
  // it becomes 2^63 itself. The upper bound must therefore exclude 2^63, while -2^63 is exact and
  // is the minimum.
  EXPECT_EQ(ConfigValueConverter::To<std::int64_t>(Json(9223372036854775808.0)), std::nullopt);
  EXPECT_EQ(ConfigValueConverter::To<std::int64_t>(Json(-9223372036854775808.0)), std::numeric_limits<std::int64_t>::min());
}

// Text gives a result for null, arrays and objects too, where To<std::string> refuses them.
TEST(ConfigValueConverterTest, InvariantText) {
  // 18446744073709551615 is 2^64 - 1, which neither an int64 nor a double holds exactly, so its
  // digits survive only if it stays unsigned. A whole double loses its fraction, negative zero its
  // sign.
  const std::pair<const char*, const char*> cases[] = {
      {R"("x y")", "x y"}, {"null", ""},          {"true", "True"},   {"false", "False"},
      {"-3", "-3"},        {"18446744073709551615", "18446744073709551615"},
      {"2.0", "2"},        {"-0.0", "0"},         {"0.1", "0.1"},     {"1e15", "1e+15"},
      {"[1,\"a\"]", "[1,\"a\"]"},                 {R"({"k":[true]})", R"({"k":[true]})"},
  };
  for (const auto& [json, text] : cases) EXPECT_EQ(ConfigValueConverter::Text(Json::parse(json)), text) << json;
}
