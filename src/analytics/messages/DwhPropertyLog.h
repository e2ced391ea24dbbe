#pragma once
// A player property: "/proprety-log" (the warehouse spells the path so). The only kind without a level.
#include <string>

#include "analytics/messages/DwhMessage.h"

namespace orvex {

class DwhPropertyLog final : public DwhMessageKind<DwhPropertyLog> {
 public:
  DwhPropertyLog(const std::string& name, const std::string& type) : name_(name), type_(type) {}

  const char* KindName() const override { return "DwhPropertyLog"; }
  const char* Path() const override { return "/proprety-log"; }

  const std::string& Name() const { return name_; }
  const std::string& Type() const { return type_; }

 protected:
  void WriteOwnFields(MessageJsonWriter& out) const override {
    out.Member("name", name_);
    out.Member("type", type_);
  }

 private:
  std::string name_;
  std::string type_;
};

}  // namespace orvex
