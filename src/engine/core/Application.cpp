/*
 * Answers questions about the application from fixed strings, the locale environment, the current
 * engine and a few process-wide variables. Without a current engine the run counts as not playing
 * and its time as 0. The device identifier lives in PlayerPrefs, so later calls return the stored
 * one.
 */
#include "engine/core/Application.h"

#include <cstdlib>
#include <random>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Redact.h"
#include "engine/settings/PlayerPrefs.h"

namespace engine {
namespace {
bool g_reachable = true;
std::vector<std::string> g_urls;
std::function<void(const std::string&)> g_opener;
// Not a game key: the engine's own bookkeeping in the same store.
constexpr const char* kDeviceIdKey = "__engine_device_id";
}  // namespace

std::string Application::identifier() { return "com.plonko.gurbit"; }
std::string Application::productName() { return "Plonko Gurbit"; }
std::string Application::version() { return "1.0.0"; }
std::string Application::platform() { return "Linux"; }
std::string Application::deviceModel() { return "Desktop"; }

std::string Application::cultureName() {
  const char* env = std::getenv("LC_ALL");
  // An empty LC_ALL counts as unset. "de_DE.UTF-8" loses its encoding below and becomes "de-DE".
  if (!env || !*env) env = std::getenv("LANG");
  std::string s = env ? env : "";
  s = s.substr(0, s.find('.'));
  if (s.empty() || s == "C" || s == "POSIX") return "en-US";
  for (char& c : s)
    if (c == '_') c = '-';
  return s;
}

bool Application::isPlaying() {
  Engine* e = Engine::current();
  return e && e->isPlaying();
}

double Application::realtimeSinceStartup() {
  Engine* e = Engine::current();
  return e ? e->time().runTime : 0.0;
}

bool Application::internetReachable() { return g_reachable; }
void Application::setInternetReachable(bool on) { g_reachable = on; }

std::string Application::deviceUniqueIdentifier() {
  std::string id = PlayerPrefs::GetString(kDeviceIdKey);
  if (!id.empty()) return id;
  std::random_device rd;
  // The cast must come before the shift, since shifting a 32-bit value by 32 is undefined.
  std::mt19937_64 gen((static_cast<uint64_t>(rd()) << 32) ^ rd());
  static const char* hex = "0123456789abcdef";
  for (int i = 0; i < 32; ++i) id.push_back(hex[gen() & 15]);
  PlayerPrefs::SetString(kDeviceIdKey, id);
  return id;
}

void Application::openURL(const std::string& url) {
  g_urls.push_back(url);
  // Only the log line is filtered; the record and the opener get the full address.
  Log::info("Open URL: " + withoutCredentials(url));
  if (g_opener) g_opener(url);
}

void Application::setURLOpener(std::function<void(const std::string&)> opener) { g_opener = std::move(opener); }

// Refers to the live list: a later openURL or clearOpenedURLs changes it, so copy what must last.
const std::vector<std::string>& Application::openedURLs() { return g_urls; }
void Application::clearOpenedURLs() { g_urls.clear(); }

}  // namespace engine
