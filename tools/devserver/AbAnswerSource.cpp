/*
 * Picks the A/B answer for each request: the text set at run time, then the file, then the
 * built-in default.
 */
#include "devserver/AbAnswerSource.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace devserver {

AbAnswerSource::AbAnswerSource(std::string file) : file_(std::move(file)) {}

void AbAnswerSource::set(std::string text) {
  std::lock_guard<std::mutex> lock(mutex_);
  override_ = std::move(text);
}

void AbAnswerSource::clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  override_.reset();
}

AbAnswerSource::Answer AbAnswerSource::current() const {
  {
    // The lock covers only the override, so a slow file read does not hold up set() or clear().
    std::lock_guard<std::mutex> lock(mutex_);
    if (override_) return {200, *override_};
  }
  if (file_.empty()) return {200, kDefaultAnswer};
  std::error_code ec;
  std::ifstream in;
  // A directory can be opened as a stream on Linux, so its type is checked first.
  if (std::filesystem::is_regular_file(file_, ec)) in.open(file_, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.is_open() || in.bad()) return {500, "cannot read the A/B answer file " + file_};
  return {200, std::move(text)};
}

}  // namespace devserver
