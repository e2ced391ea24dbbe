// Reading the A/B answer and the stored answer, applying entries to a configuration instance, and
// the forms the A/B-test entries take in requests and messages.
#include "analytics/abtesting/ReceiveConfig.h"

#include <gtest/gtest.h>

#include <string>

#include "analytics/abtesting/AbTestingState.h"
#include "analytics/abtesting/OrvexConfig.h"
#include "analytics/abtesting/RealConfig.h"
#include "analytics/core/OrvexJson.h"

using orvex::ConfigObject;
using orvex::ReceiveConfig;
using Json = orvex::OrvexJson::Json;

// The entries vary the flag's spelling, leave members out and add an unknown one ("extra"), none
// of which may make the answer unreadable. A null flag is read too, unlike the number and the text
// that the next test refuses.
TEST(ReceiveConfigTest, ReadsTheAnswerWithTheFlagUnderAnyLetterCase) {
  const ReceiveConfig r = ReceiveConfig::Parse(
      R"({"runningABTesting":"exp-2","extra":{"ignored":true},"configs":[)"
      R"({"name":"a","value":1,"abTesting":true},{"name":"b","value":"x","AbTesting":true},)"
      R"({"name":"c","value":[1,{"k":null}],"ABTESTING":false},{"name":"d"},{"value":2,"abtesting":null},)"
      R"({"name":"e","abTesting":false,"AbTesting":true}]})");
  EXPECT_EQ(r.RunningAbTesting, "exp-2");
  // Stops the test here on a wrong count, since the lines below index up to entry 5.
  ASSERT_EQ(r.Configs.size(), 6u);
  EXPECT_EQ(r.Configs[0].Name, "a");
  EXPECT_EQ(r.Configs[0].Value, Json(1));
  EXPECT_TRUE(r.Configs[0].AbTesting);
  EXPECT_TRUE(r.Configs[1].AbTesting);
  // A structured value is kept as JSON, including the null nested in it; conversion to a field
  // type comes later, when entries are applied.
  EXPECT_EQ(r.Configs[2].Value, Json::parse(R"([1,{"k":null}])"));
  EXPECT_FALSE(r.Configs[2].AbTesting);
  EXPECT_TRUE(r.Configs[3].Value.is_null());  // no value: null
  EXPECT_FALSE(r.Configs[3].AbTesting);
  EXPECT_EQ(r.Configs[4].Name, "");  // no name: matches no field
  EXPECT_TRUE(r.Configs[5].AbTesting);  // flagged when any flag key is true

  // Null and absent members read as empty, whereas a running test of the wrong type, such as 5,
  // throws.
  const ReceiveConfig empty = ReceiveConfig::Parse(R"({"runningABTesting":null})");
  EXPECT_EQ(empty.RunningAbTesting, "");
  EXPECT_TRUE(empty.Configs.empty());
}

// One bad entry rejects the whole answer by an exception, so a caller gets either a complete
// configuration or none.
TEST(ReceiveConfigTest, MalformedAnswersAreUnreadableAsAWhole) {
  // Pins the nesting limit of a value from both sides: 17 arrays inside each other are refused, 16
  // are read.
  const std::string deep = R"({"configs":[{"name":"a","value":)" + std::string(17, '[') + std::string(17, ']') + "}]}";
  const std::string deepEnough = R"({"configs":[{"name":"a","value":)" + std::string(16, '[') + std::string(16, ']') + "}]}";
  std::string wide = R"({"configs":[{"name":"a","value":{)";
  // The loop includes 256, so the object gets 257 members, k0 to k256; the comma is left out
  // before the first.
  for (int i = 0; i <= 256; ++i) wide += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
  wide += "}}]}";
  const std::string malformed[] = {
      "",
      "not json",
      "null",
      "[]",
      R"("text")",
      R"({"runningABTesting":5})",
      R"({"configs":{}})",
      R"({"configs":[null]})",
      R"({"configs":[1]})",
      R"({"configs":[{"name":3}]})",
      R"({"configs":[{"name":"a","abTesting":1}]})",
      R"({"configs":[{"name":"a","AbTesting":"true"}]})",
      R"({"configs":[{"name":"a","value":1}],)",
      "{\"runningABTesting\":\"\xff\"}",  // not UTF-8
      deep,
      wide,
  };
  for (const std::string& text : malformed) EXPECT_ANY_THROW(ReceiveConfig::Parse(text)) << text;
  EXPECT_NO_THROW(ReceiveConfig::Parse(deepEnough));
}

// Input may spell the flag in any letter case, but the stored form has one spelling, which the
// reader must accept again.
TEST(ReceiveConfigTest, StoredFormWritesTheFlagAsAbTestingAndReadsBack) {
  const ReceiveConfig r = ReceiveConfig::Parse(
      R"({"configs":[{"value":{"z":1,"a":2},"name":"m","abTesting":true}],"runningABTesting":"t"})");
  const std::string stored = orvex::OrvexJson::Encode(r);
  // Members in the stored order; an object value comes back with its members in name order.
  EXPECT_EQ(stored, R"({"runningABTesting":"t","configs":[{"name":"m","value":{"a":2,"z":1},"AbTesting":true}]})");
  const ReceiveConfig again = orvex::OrvexJson::Decode<ReceiveConfig>(stored);
  // Comparing the encoded texts covers the name, value, flag and running test at once, and shows
  // that storing twice changes nothing.
  EXPECT_EQ(orvex::OrvexJson::Encode(again), stored);
}

// An entry that matches no field or cannot be converted is passed over without stopping the ones
// after it: configTest2 comes last and is still set.
TEST(ReceiveConfigTest, EntriesSetFieldsByExactNameAndSkipWhatDoesNotFit) {
  orvex::RealConfig config;
  config.ApplyEntries(ReceiveConfig::Parse(R"({"configs":[)"
                                           R"({"name":"config1","value":5},)"
                                           R"({"name":"Config1","value":6},)"         // not the exact name
                                           R"({"name":"unknown","value":1},)"
                                           R"({"name":"dayCalculationChange","value":"abc"},)"
                                           R"({"name":"configFloat","value":"x"},)"
                                           R"({"name":"config2","value":[1]},)"
                                           R"({"name":"configTest2","value":"set"}]})")
                          .Configs);
  // Stays 5 because "Config1" differs in case; a case-blind match would have left 6.
  EXPECT_EQ(config.config1, 5);
  // This field and the next two keep their initial values, since "abc", "x" and [1] do not convert
  // to their types.
  EXPECT_EQ(config.dayCalculationChange, 0);
  EXPECT_EQ(config.configFloat, 1.0);
  EXPECT_EQ(config.config2, "ashdgauig");
  EXPECT_EQ(config.configTest2, "set");

  // Later entries of the same name win, in answer order.
  config.ApplyEntries(ReceiveConfig::Parse(R"({"configs":[{"name":"config1","value":1},{"name":"config1","value":2}]})").Configs);
  EXPECT_EQ(config.config1, 2);
}

// The same flagged entries take two forms: a compact text for messages and a JSON list for
// requests.
TEST(ReceiveConfigTest, FlaggedEntriesFormTheTestListAndTheMessageValue) {
  const auto entries = ReceiveConfig::Parse(R"({"configs":[{"name":"a","value":1,"abTesting":true},)"
                                            R"({"name":"plain","value":2},{"name":"b","value":"x","AbTesting":true}]})")
                           .Configs;
  // Keeps the flagged entries in answer order and drops the flag itself, so "plain" disappears and
  // a and b remain as name and value.
  const std::vector<ConfigObject> testing = orvex::OrvexConfig::TestingEntries(entries);
  EXPECT_EQ(testing, (std::vector<ConfigObject>{{"a", 1}, {"b", "x"}}));
  // Pairs are written name:value and joined with an underscore; no entries give an empty text.
  EXPECT_EQ(orvex::AbTestingState::FormatAbTestingValue(testing), "a:1_b:x");
  EXPECT_EQ(orvex::AbTestingState::FormatAbTestingValue({}), "");
  EXPECT_EQ(orvex::AbTestingState::FormatAbTestingValue({{"one", 1.5}}), "one:1.5");
  // Values follow the invariant text rules: true becomes True, null leaves nothing after the
  // colon, and an object is written as compact JSON.
  EXPECT_EQ(orvex::AbTestingState::FormatAbTestingValue({{"f", true}, {"n", nullptr}, {"o", Json::parse(R"({"k":1})")}}),
            R"(f:True_n:_o:{"k":1})");
  EXPECT_EQ(orvex::OrvexJson::Encode(testing), R"([{"name":"a","value":1},{"name":"b","value":"x"}])");
}
