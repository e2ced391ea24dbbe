#pragma once
// The real SDK with its counters on the real frame loop, posting to the development service. Unlike
// the message tests' device, this one has never run the SDK: no first or latest run date is stored.
#include <string>

#include <nlohmann/json.hpp>

#include "../messages/MessageFixture.h"
#include "analytics/core/DateTime.h"
#include "analytics/core/OrvexJson.h"
#include "engine/settings/PlayerPrefs.h"

class CounterTest : public MessageTest {
 public:
  using Json = nlohmann::ordered_json;

  static orvex::DateTime LocalMidnight(int year, int month, int day) {
    return orvex::DateTime::FromCivil(year, month, day, 0, 0, 0, 0, orvex::DateTime::Kind::Local);
  }
  static std::string Encoded(const orvex::DateTime& d) { return orvex::OrvexJson::Encode(d); }
  static void Store(const std::string& key, const std::string& text) {
    engine::PlayerPrefs::SetString(std::string("Orvex_SDK_") + key, text);
  }

 protected:
  CounterTest() {
    engine::PlayerPrefs::DeleteKey("Orvex_SDK_FIRST_DATE");
    engine::PlayerPrefs::DeleteKey("Orvex_SDK_LATEST_DATE");
  }

  // The i-th message posted on path, parsed.
  Json posted(const std::string& path, std::size_t i) const { return Json::parse(postedMessages(path).at(i)); }
};
