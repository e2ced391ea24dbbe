#pragma once
// What travels to the warehouse and what is stored for an unsent message: the message's JSON text
// (made once, when the wrapper is created), its endpoint address and the failed attempts so far.
//
// Wire and storage form, exactly three members in this order:
//   {"data":"<message JSON as a string>","URL":"<endpoint>","FailCount":<n>}
// A wrapper read back from storage keeps "data" and "URL" and starts again at FailCount 0; it has no
// message object, so its kind is told by the endpoint path its URL ends with. A user name and
// password in a stored URL (written by an older build) are removed when it is read.
//
// A wrapper is a value; one thread at a time works on one wrapper (queues hand them over).
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace orvex {

class DwhMessage;

class DataWrapper {
 public:
  static constexpr int SendTimeoutSeconds = 5;

  DataWrapper() = default;
  // Keeps the message, serialises it into Data and writes the information line
  // "Message created : " + Data. Any thread.
  DataWrapper(std::shared_ptr<const DwhMessage> message, std::string url);

  std::shared_ptr<const DwhMessage> Message;  // null in a restored wrapper
  std::string Data;
  std::string URL;
  int FailCount = 0;
  // The wrapper's identity in the message journal (MessageJournal); never part of the wire or
  // stored form. NoJournalId until the facade queues it.
  static constexpr std::int64_t NoJournalId = -1;
  std::int64_t JournalId = NoJournalId;

  // Whether a failed wrapper may be queued again: always for retention and session messages,
  // otherwise while FailCount is below 2. A restored wrapper is a retention or session message when
  // its URL ends with that kind's path.
  bool IsLegal() const;
  // The URL names an endpoint whose messages are kept however often they fail.
  static bool KeptWhenFailing(std::string_view url);
  void OnSendFail() { ++FailCount; }

  std::string ToJsonText() const;
  // Throws std::exception when the text is not a JSON object with string members "data" and "URL".
  static DataWrapper FromJsonText(const std::string& text);

  // The endpoint path of an address: its last path segment ("/level-log"), which is the kind's path
  // whatever base address it was made with; "" when the address has no path.
  static std::string_view EndpointPath(std::string_view url);

  // Pool worker. Posts ToJsonText() to URL (POST, no extra headers, 5 s) and writes the information
  // line "Message is sent to " + URL + ":" + answer. URL is first set to the current warehouse
  // address followed by the wrapper's endpoint path, so a wrapper made with another address (none,
  // a wrong one, a service that moved) goes where the warehouse is now. Throws the OrvexNetUtils
  // errors (OrvexNetException.h); OrvexConnectionException when there is no address,
  // OrvexAbandonedException when `abandon` turned true before the answer arrived.
  void Send(const std::atomic<bool>* abandon = nullptr);
};

void to_json(nlohmann::ordered_json& j, const DataWrapper& w);
void from_json(const nlohmann::ordered_json& j, DataWrapper& w);

}  // namespace orvex
