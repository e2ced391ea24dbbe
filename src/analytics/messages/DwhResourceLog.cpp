/*
 * Checks the values of a resource flow in the constructor and keeps them, then writes them as the
 * message's own JSON members.
 */
#include "analytics/messages/DwhResourceLog.h"

#include "analytics/messages/DwhChecks.h"

namespace orvex {

DwhResourceLog::DwhResourceLog(int maxPassedLevel, FlowType flowType, const std::string& itemType,
                               const std::string& itemId, const std::string& currency, int amount) {
  dwh::RequireLength(itemType, 2, 20, "InApp Log itemType length must be between 2 and 20");
  dwh::RequireLength(itemId, 2, MaxItemIdLength, "InApp Log itemId length must be between 2 and 20");
  dwh::RequireLength(currency, 2, 20, "InApp Log currency length must be between 2 and 20");
  // Zero is refused along with negative amounts, so 1 is the smallest that passes.
  if (amount <= 0) dwh::Refuse("Amount must not be negative");
  level_ = maxPassedLevel;
  // Kept as text because the JSON writer's members take only integers and strings.
  flowType_ = ToString(flowType);
  itemType_ = itemType;
  itemId_ = itemId;
  currency_ = currency;
  amount_ = amount;
}

void DwhResourceLog::WriteOwnFields(MessageJsonWriter& out) const {
  out.Member("flowType", flowType_);
  out.Member("itemType", itemType_);
  out.Member("itemId", itemId_);
  out.Member("currency", currency_);
  out.Member("amount", amount_);
  out.Member("level", level_);
}

}  // namespace orvex
