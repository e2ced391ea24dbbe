#pragma once
// An ad shown to the player: "/ads-log".
#include <string>

#include "analytics/messages/DwhMessage.h"
#include "analytics/messages/OrvexTypes.h"

namespace orvex {

class DwhAdsLog final : public DwhMessageKind<DwhAdsLog> {
 public:
  // Refuses an adWhere outside 2..50 UTF-16 units.
  DwhAdsLog(int maxPassedLevel, AdType type, const std::string& adWhere);

  const char* KindName() const override { return "DwhAdsLog"; }
  const char* Path() const override { return "/ads-log"; }

  const std::string& Type() const { return type_; }
  const std::string& AdWhere() const { return adWhere_; }
  int Level() const { return level_; }

 protected:
  void WriteOwnFields(MessageJsonWriter& out) const override;

 private:
  std::string type_;
  std::string adWhere_;
  int level_;
};

}  // namespace orvex
