/*
 * Builds a purchase message, with where as the only checked text, and writes its members in a
 * fixed order ahead of the common fields.
 */
#include "analytics/messages/DwhInAppLog.h"

#include "analytics/messages/DwhChecks.h"

namespace orvex {

DwhInAppLog::DwhInAppLog(int maxPassedLevel, const std::string& productId, const std::string& currencyCode,
                         const std::string& price, const std::string& transactionId,
                         const std::optional<std::string>& purchaseToken, const std::string& where) {
  dwh::RequireLength(where, 2, 200, "InApp Log where length must be between 2 and 200");
  productId_ = productId;
  currencyCode_ = currencyCode;
  price_ = price;
  transactionId_ = transactionId;
  // From here on a missing token and an empty one cannot be told apart: both are written as an
  // empty string, not as null.
  purchaseToken_ = purchaseToken.value_or("");
  where_ = where;
  level_ = maxPassedLevel;
}

void DwhInAppLog::WriteOwnFields(MessageJsonWriter& out) const {
  out.Member("productId", productId_);
  out.Member("currencyCode", currencyCode_);
  out.Member("price", price_);
  out.Member("transactionId", transactionId_);
  out.Member("purchaseToken", purchaseToken_);
  out.Member("where", where_);
  out.Member("level", level_);
}

}  // namespace orvex
