// A session recording as a replay reads it: the header line is checked against a build identity of
// its own ("fuzz" and two made-up digests, which the corpus's recordings carry), its saved store
// restored into the game's store, and every further line replayed on the game scene, the analytics
// SDK not waited for (it does not run here). A header is refused with one line or restores the
// store exactly as recorded; a damaged line ends the replay with one line naming it; nothing
// crashes, no exception escapes the game, and the wallets never turn negative.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "FuzzGame.h"
#include "app/replay/RecordingHeader.h"
#include "app/replay/SessionReplay.h"
#include "engine/core/WallClock.h"
#include "game/PrefData.h"

namespace {

using json = nlohmann::ordered_json;

const app::session::Identity kHere{"fuzz", "c0ffee", "a11", "content", "art"};

long utcAlways(int64_t) { return 0; }

// The store as the recording's header writes it.
json storeOf(const engine::SettingsStore& store) {
  json saved = json::object();
  for (const auto& entry : store.entries()) {
    const std::string& key = entry.first;
    std::visit([&saved, &key](const auto& v) { saved[key] = v; }, entry.second);
  }
  return saved;
}

// One message line of the replay's, as a tester would read it.
bool oneLine(const std::string& err, const std::string& says) {
  return err.rfind("plonko-gurbit: " + says, 0) == 0 && err.find('\n') == err.size() - 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;  // a header and a few hundred frames are enough; longer only takes longer
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::string first;
  if (!app::readRecordingLine(in, first)) return 0;
  const json header = app::session::parseHeader(first);
  if (header.is_null()) return 0;  // not a recording: read as a plain script
  const std::string why = app::session::whyRefused(header, kHere, utcAlways);
  if (!why.empty()) {
    if (why.find('\n') != std::string::npos) std::abort();
    return 0;
  }
  auto store = engine::SettingsStore::inMemory();
  app::session::restoreStore(header, *store);
  // Every recorded key, as recorded (compared without regard to order).
  if (nlohmann::json::parse(storeOf(*store).dump()) != nlohmann::json::parse(header["store"].dump())) std::abort();
  store->setInt("rate_gdpr", 1);  // no consent question covers the screen
  store->setInt("rate_gdpr_value", 1);
  FuzzGame game(std::move(store));
  engine::WallClock::hold(engine::WallClock::TimePoint(std::chrono::duration_cast<engine::WallClock::TimePoint::duration>(
      std::chrono::nanoseconds(header["wall"].get<int64_t>()))));
  if (header["frame"].get<int64_t>() != game.engine().frameCount()) return 0;  // refused before the first line
  std::ostringstream out, err;
  const int status = app::SessionReplay::run(in, game.engine(), out, err, std::chrono::milliseconds(0));
  engine::WallClock::release();
  const std::string said = err.str();
  switch (status) {
    case 0: break;
    case app::SessionReplay::kDiffers: if (said.find("the replay differs from the recording after frame ") == std::string::npos) std::abort(); break;
    case 1: if (!oneLine(said.substr(said.rfind("plonko-gurbit: ")), "the recording is damaged at line ")) std::abort(); break;
    default: std::abort();
  }
  if (PrefData::long_coin() < 0 || PrefData::gem() < 0) std::abort();
  return 0;
}
