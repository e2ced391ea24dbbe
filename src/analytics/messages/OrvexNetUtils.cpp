#include "analytics/messages/OrvexNetUtils.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "analytics/messages/HttpStatusName.h"
#include "analytics/messages/NetTransfer.h"
#include "analytics/messages/OrvexEndpoints.h"
#include "analytics/messages/OrvexNetException.h"
#include "analytics/messages/OrvexTransport.h"

namespace orvex {

namespace {

constexpr std::size_t kErrorBodyBytes = 4096;  // of a failed download, kept for the error text

std::chrono::milliseconds orDefault(std::chrono::milliseconds t) {
  return t.count() > 0 ? t : std::chrono::seconds(OrvexNetUtils::kDefaultTimeoutSeconds);
}

bool isBlank(const std::string& s) {
  for (unsigned char c : s)
    if (!std::isspace(c)) return false;
  return true;
}

void throwIfNotSuccess(long status, std::string body) {
  if (status < 200 || status > 299) {
    int code = static_cast<int>(status);
    throw OrvexHttpStatusException(code, HttpStatusName(code), std::move(body));
  }
}

bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

std::string OrvexNetUtils::DoRequest(const std::string& method, const std::string& url, const Headers& headers,
                                     const std::string& jsonBody, std::chrono::milliseconds timeout,
                                     const std::atomic<bool>* abandon) {
  NetRequest r;
  r.abandon = abandon;
  r.method = method;
  r.url = url;
  r.headers = headers;
  if (!isBlank(jsonBody)) {
    r.body = jsonBody;
    r.contentType = "application/json; charset=utf-8";
  }
  r.timeout = orDefault(timeout);
  r.maxBytes = kMaxResponseBytes;
  std::string body;
  long status = Transport().Perform(r, [&body](const char* data, std::size_t size) {
    body.append(data, size);
    return true;
  });
  throwIfNotSuccess(status, body);
  return body;
}

std::string OrvexNetUtils::DoRequest(const std::string& method, const std::string& url, const Headers& headers,
                                     const std::string& jsonBody, int timeoutSeconds) {
  return DoRequest(method, url, headers, jsonBody, std::chrono::milliseconds(std::chrono::seconds(timeoutSeconds)));
}

std::string OrvexNetUtils::DoRequest(const std::string& method, const std::string& url, const Headers& headers,
                                     int timeoutSeconds) {
  return DoRequest(method, url, headers, std::string(), timeoutSeconds);
}

std::string OrvexNetUtils::DoRequest(const std::string& method, const std::string& url, const std::string& jsonBody,
                                     int timeoutSeconds) {
  return DoRequest(method, url, Headers{}, jsonBody, timeoutSeconds);
}

std::string OrvexNetUtils::DoRequest(const std::string& method, const std::string& url, int timeoutSeconds) {
  return DoRequest(method, url, Headers{}, std::string(), timeoutSeconds);
}

void OrvexNetUtils::GetFile(const std::string& url, const std::string& destination,
                            std::chrono::milliseconds timeout) {
  if (destination.empty()) throw OrvexNetException("GetFile needs a destination file");
  std::string temp = destination + ".partXXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) throw OrvexNetException("cannot create a file beside " + destination + ": " + std::strerror(errno));

  NetRequest r;
  r.url = url;
  r.timeout = orDefault(timeout);
  r.maxBytes = kMaxFileBytes;
  r.maxRedirects = 5;
  std::string head;  // the first bytes, for the text of a status error
  try {
    long status = Transport().Perform(r, [&](const char* data, std::size_t size) {
      if (head.size() < kErrorBodyBytes) head.append(data, std::min(size, kErrorBodyBytes - head.size()));
      return writeAll(fd, data, size);
    });
    throwIfNotSuccess(status, head);
    bool written = ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    fd = -1;
    if (!written) throw OrvexNetException("cannot write " + destination + ": " + std::strerror(errno));
    if (std::rename(temp.c_str(), destination.c_str()) != 0)
      throw OrvexNetException("cannot replace " + destination + ": " + std::strerror(errno));
  } catch (...) {
    if (fd >= 0) ::close(fd);
    ::unlink(temp.c_str());
    throw;
  }
}

bool OrvexNetUtils::HasInternet(int timeoutMs, const std::optional<std::string>& url) {
  return HasInternet(timeoutMs, url, UiCultureName());
}

bool OrvexNetUtils::HasInternet(int timeoutMs, const std::optional<std::string>& url, std::string_view cultureName) {
  if (!url) return false;
  NetRequest r;
  r.url = OrvexEndpoints::ProbeUrlFor(cultureName);
  if (r.url.empty()) return false;
  r.timeout = orDefault(std::chrono::milliseconds(timeoutMs));
  r.maxBytes = kMaxProbeBytes;
  r.freshConnection = true;
  try {
    Transport().Perform(r, [](const char*, std::size_t) { return true; });
    return true;
  } catch (const OrvexResponseTooLargeException&) {
    return true;  // an answer came; its size does not matter
  } catch (const std::exception&) {
    return false;
  }
}

std::string OrvexNetUtils::UiCultureName() {
  const char* value = nullptr;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    if (v && *v) {
      value = v;
      break;
    }
  }
  if (!value || std::strcmp(value, "C") == 0 || std::strcmp(value, "POSIX") == 0) return "";
  std::string name(value);
  name = name.substr(0, name.find_first_of(".@"));  // "zh_CN.UTF-8" -> "zh_CN"
  for (char& c : name)
    if (c == '_') c = '-';
  return name;
}

void OrvexNetUtils::AbortAll() { Transport().AbortAll(); }
void OrvexNetUtils::WakeRequests() { Transport().WakeAll(); }
bool OrvexNetUtils::IsAborting() { return Transport().Aborting(); }
void OrvexNetUtils::Reset() { Transport().Reset(); }

}  // namespace orvex
