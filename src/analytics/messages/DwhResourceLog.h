#pragma once
// A summed resource flow: "/resource-log". Built by the resource counter's flush, one per distinct
// level, direction, item type, item id and currency; sent once and never stored.
#include <string>

#include "analytics/messages/DwhMessage.h"
#include "analytics/messages/OrvexTypes.h"

namespace orvex {

class DwhResourceLog final : public DwhMessageKind<DwhResourceLog> {
 public:
  // The item id may be up to 50 UTF-16 units long although its refusal text speaks of 20: that is
  // what the warehouse has always accepted, and every id the game sends is shorter than 20.
  static constexpr std::size_t MaxItemIdLength = 50;

  // Checks in order: itemType 2..20, itemId 2..MaxItemIdLength, currency 2..20 UTF-16 units,
  // amount above 0.
  DwhResourceLog(int maxPassedLevel, FlowType flowType, const std::string& itemType, const std::string& itemId,
                 const std::string& currency, int amount);

  const char* KindName() const override { return "DwhResourceLog"; }
  const char* Path() const override { return "/resource-log"; }

  const std::string& Flow() const { return flowType_; }
  const std::string& ItemType() const { return itemType_; }
  const std::string& ItemId() const { return itemId_; }
  const std::string& Currency() const { return currency_; }
  int Amount() const { return amount_; }
  int Level() const { return level_; }

 protected:
  void WriteOwnFields(MessageJsonWriter& out) const override;

 private:
  std::string flowType_, itemType_, itemId_, currency_;
  int amount_;
  int level_;
};

}  // namespace orvex
