/*
 * Declares the purchase message: the constructor fills the fields once, the getters return them by
 * reference, and the base class calls WriteOwnFields when it serialises the message.
 */
#pragma once
// An in-app purchase: "/iap-log".
#include <optional>
#include <string>

#include "analytics/messages/DwhMessage.h"

namespace orvex {

class DwhInAppLog final : public DwhMessageKind<DwhInAppLog> {
 public:
  // Refuses a where outside 2..200 UTF-16 units; a missing purchaseToken becomes "". The other
  // texts are taken as given.
  DwhInAppLog(int maxPassedLevel, const std::string& productId, const std::string& currencyCode,
              const std::string& price, const std::string& transactionId,
              const std::optional<std::string>& purchaseToken, const std::string& where);

  // Selects the number sequence when the message is wrapped; another text would count these
  // messages in a different sequence.
  const char* KindName() const override { return "DwhInAppLog"; }
  const char* Path() const override { return "/iap-log"; }

  const std::string& ProductId() const { return productId_; }
  const std::string& CurrencyCode() const { return currencyCode_; }
  // Kept as text and never parsed, so the number format is the caller's choice.
  const std::string& Price() const { return price_; }
  const std::string& TransactionId() const { return transactionId_; }
  const std::string& PurchaseToken() const { return purchaseToken_; }
  const std::string& Where() const { return where_; }
  // The constructor's maxPassedLevel.
  int Level() const { return level_; }

 protected:
  void WriteOwnFields(MessageJsonWriter& out) const override;

 private:
  std::string productId_, currencyCode_, price_, transactionId_, purchaseToken_, where_;
  int level_;
};

}  // namespace orvex
