#include "app/headless/ScriptLines.h"

namespace app {

bool ScriptLines::emit(const Handler& onLine) {
  Line line;
  line.number = ++number_;
  if (!overlong_) {
    if (!pending_.empty() && pending_.back() == '\r') pending_.pop_back();
    overlong_ = pending_.size() > maxLine_;
  }
  if (overlong_) line.error = "the line is longer than " + std::to_string(maxLine_) + " bytes; it is skipped";
  else line.text = std::move(pending_);
  pending_.clear();
  overlong_ = false;
  if (!onLine(line)) stopped_ = true;
  return !stopped_;
}

bool ScriptLines::feed(std::string_view bytes, const Handler& onLine) {
  if (stopped()) return false;
  // Past the script limit only the bytes up to it count; the line they end in gets the error.
  bool last = false;
  if (bytes.size() > maxScript_ - total_) {
    bytes = bytes.substr(0, maxScript_ - total_);
    last = true;
  }
  total_ += bytes.size();
  while (!bytes.empty()) {
    const std::size_t nl = bytes.find('\n');
    const std::string_view part = bytes.substr(0, nl);
    // Until its line end a line may hold one byte more than the limit: a "\r" that emit drops.
    if (!overlong_ && pending_.size() + part.size() > maxLine_ + 1) {
      overlong_ = true;
      std::string().swap(pending_);  // the bytes so far are not kept either
    }
    if (!overlong_) pending_.append(part);
    if (nl == std::string_view::npos) break;
    if (!emit(onLine)) return false;
    bytes.remove_prefix(nl + 1);
  }
  if (last) {
    full_ = true;
    Line line;
    line.number = number_ + 1;
    line.error = "the script is longer than " + std::to_string(maxScript_) + " bytes; the rest is not read";
    onLine(line);
    return false;
  }
  return true;
}

void ScriptLines::finish(const Handler& onLine) {
  if (stopped()) return;
  if (!pending_.empty() || overlong_) emit(onLine);
}

}  // namespace app
