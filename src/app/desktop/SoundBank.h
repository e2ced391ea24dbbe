#pragma once
// The game's nine sound effects, synthesised at start from tones and noise under short envelopes,
// so no sound files ship: click, bowing, collect_coin, lose, win, newlevel, wheel, start_level,
// die. Mono float samples in [-1, 1]. A name that is not one of them gets a short plain blip.
#include <map>
#include <string>
#include <vector>

namespace app {

class SoundBank {
 public:
  static const std::vector<std::string>& clipNames();

  explicit SoundBank(int sampleRate = 44100);
  int sampleRate() const { return rate_; }
  // The samples of a clip; the blip for unknown names. Valid while the bank lives.
  const std::vector<float>& samples(const std::string& clip) const;

 private:
  int rate_;
  std::map<std::string, std::vector<float>> clips_;
  std::vector<float> blip_;
};

}  // namespace app
