#pragma once
// Base of the eight warehouse message kinds: the twelve common fields, the JSON form and wrapping.
//
// JSON form: one compact object, the kind's own fields in its order, then the common fields in this
// order: gameId, gameName, platform, appVersion, deviceId, abTestingVariable, abTestingValue,
// accountId, retentionDay, sdkVersion, installDay, apiId. A string common field that the initialiser
// has not set yet is written as null (and a number as 0).
//
// The common fields except apiId are process-wide: one copy, filled once by the initialiser
// (OrvexMessageInit, start-up priority 5) and read by every message. apiId is the message's own
// sequence number within its kind, assigned by Wrap (DwhSequence).
//
// Messages are built on the thread that calls the facade; a built message is immutable except for
// the number Wrap assigns, so one message must be wrapped by one thread at a time.
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "analytics/messages/MessageJsonWriter.h"

namespace orvex {

class DataWrapper;

struct DwhCommonFields {
  std::optional<std::string> GameId;
  std::optional<std::string> GameName;
  std::optional<std::string> Platform;
  std::optional<std::string> AppVersion;
  std::optional<std::string> DeviceId;
  std::optional<std::string> AbTestingVariable;
  std::optional<std::string> AbTestingValue;
  std::optional<std::string> AccountId;
  int RetentionDay = 0;
  std::optional<std::string> SDKVersion;
  std::optional<std::string> InstallDay;
};

class DwhMessage {
 public:
  using Json = nlohmann::ordered_json;
  static constexpr const char* SdkVersion = "2.0.4";

  virtual ~DwhMessage() = default;

  // The process-wide common fields. Any thread.
  static std::shared_ptr<const DwhCommonFields> CommonFields();
  // The initialiser's write (and tests). Any thread.
  static void SetCommonFields(DwhCommonFields fields);
  static void SetAccountId(std::string accountId);
  static void ResetCommonFields();  // back to unset (tests)

  // The class name, e.g. "DwhLevelLog": it names the kind's sequence key.
  virtual const char* KindName() const = 0;
  // The endpoint path, e.g. "/level-log".
  virtual const char* Path() const = 0;
  // The full endpoint address: the warehouse base address followed by Path(). With no base address
  // configured it is the path alone, resolved against the base when the wrapper is sent.
  std::string GetAPI() const;
  // Retention and session messages are re-queued however often they fail.
  virtual bool KeptWhenFailing() const { return false; }

  int ApiId() const { return apiId_; }

  // Assigns the next sequence number of the kind, serialises the message and wraps it. Throws
  // ThreadException when the stored number cannot be read in time off the main thread (the number
  // is then not used); the caller retries on the main thread.
  DataWrapper Wrap();
  // The same for a message that nothing changes afterwards: the wrapper keeps this very object
  // instead of a copy.
  static DataWrapper WrapOwned(const std::shared_ptr<DwhMessage>& message);

  Json ToJson() const;              // ToJsonText() read back
  std::string ToJsonText() const;  // compact; invalid UTF-8 replaced by U+FFFD

  virtual std::shared_ptr<DwhMessage> Clone() const = 0;

 protected:
  DwhMessage() = default;
  DwhMessage(const DwhMessage&) = default;
  virtual void WriteOwnFields(MessageJsonWriter& out) const = 0;

 private:
  int apiId_ = 0;
};

// Gives each kind its Clone.
template <class Derived>
class DwhMessageKind : public DwhMessage {
 public:
  std::shared_ptr<DwhMessage> Clone() const override {
    return std::make_shared<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace orvex
