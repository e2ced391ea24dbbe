#pragma once
// The retention day of this run: "/retention-log". Kept in the send queue however often it fails.
#include <string>

#include "analytics/core/DateTime.h"
#include "analytics/core/OrvexTimeUtils.h"
#include "analytics/messages/DwhMessage.h"

namespace orvex {

class DwhRetentionLog final : public DwhMessageKind<DwhRetentionLog> {
 public:
  static constexpr const char* KindPath = "/retention-log";

  // localDate is written as its date string in its own view.
  DwhRetentionLog(int day, const DateTime& localDate) : day_(day), localDate_(OrvexTimeUtils::DateToString(localDate)) {}

  const char* KindName() const override { return "DwhRetentionLog"; }
  const char* Path() const override { return KindPath; }
  bool KeptWhenFailing() const override { return true; }

  int Day() const { return day_; }
  const std::string& LocalDate() const { return localDate_; }

 protected:
  void WriteOwnFields(MessageJsonWriter& out) const override {
    out.Member("day", day_);
    out.Member("localDate", localDate_);
  }

 private:
  int day_;
  std::string localDate_;
};

}  // namespace orvex
