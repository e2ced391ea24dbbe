#include "app/desktop/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace app {
namespace {

constexpr double kTau = 6.283185307179586;

// A clip being written: tones and noise are added into it at given start times.
class Synth {
 public:
  Synth(int rate, double seconds) : rate_(rate), out_(static_cast<size_t>(seconds * rate) + 1, 0.0f) {}

  enum class Wave { Sine, Square, Triangle };

  // A tone gliding from f0 to f1 Hz, with a 5 ms attack and an exponential decay of `decay` s.
  void tone(double at, double length, double f0, double f1, double gain, double decay, Wave wave = Wave::Sine) {
    double phase = 0;
    for_each(at, length, [&](double t, float& s) {
      double f = f0 + (f1 - f0) * (t / length);
      phase += kTau * f / rate_;
      double v = std::sin(phase);
      if (wave == Wave::Square) v = v >= 0 ? 0.6 : -0.6;
      if (wave == Wave::Triangle) v = 2 / 3.14159265 * std::asin(std::sin(phase));
      s += static_cast<float>(v * gain * envelope(t, length, decay));
    });
  }
  // White noise through a one-pole low-pass whose cut-off glides from c0 to c1 (0..1).
  void noise(double at, double length, double c0, double c1, double gain, double decay) {
    double lp = 0;
    for_each(at, length, [&](double t, float& s) {
      seed_ = seed_ * 1664525u + 1013904223u;
      double white = static_cast<double>(seed_ >> 8) / static_cast<double>(1u << 24) * 2 - 1;
      double c = c0 + (c1 - c0) * (t / length);
      lp += c * (white - lp);
      s += static_cast<float>(lp * gain * envelope(t, length, decay));
    });
  }
  std::vector<float> done() {
    float peak = 0;
    for (float s : out_) peak = std::max(peak, std::fabs(s));
    if (peak > 0.9f)
      for (float& s : out_) s *= 0.9f / peak;
    return std::move(out_);
  }

 private:
  static double envelope(double t, double length, double decay) {
    double attack = std::min(1.0, t / 0.005);
    double release = std::min(1.0, (length - t) / 0.01);  // no click at the end
    return attack * std::max(0.0, release) * std::exp(-t / decay);
  }
  template <class F>
  void for_each(double at, double length, F f) {
    size_t start = static_cast<size_t>(at * rate_);
    size_t n = static_cast<size_t>(length * rate_);
    for (size_t i = 0; i < n && start + i < out_.size(); ++i) f(static_cast<double>(i) / rate_, out_[start + i]);
  }

  int rate_;
  std::vector<float> out_;
  uint32_t seed_ = 22222;
};

using W = Synth::Wave;

std::vector<float> make(const std::string& name, int rate) {
  if (name == "click") {
    Synth s(rate, 0.06);
    s.tone(0, 0.06, 1800, 1200, 0.5, 0.015);
    return s.done();
  }
  if (name == "bowing") {  // a throw: a whoosh and a falling twang
    Synth s(rate, 0.25);
    s.noise(0, 0.25, 0.05, 0.4, 0.8, 0.12);
    s.tone(0, 0.2, 520, 260, 0.3, 0.08, W::Triangle);
    return s.done();
  }
  if (name == "collect_coin") {
    Synth s(rate, 0.5);
    s.tone(0, 0.09, 988, 988, 0.4, 0.2, W::Square);
    s.tone(0.08, 0.42, 1319, 1319, 0.4, 0.15, W::Square);
    return s.done();
  }
  if (name == "win") {  // a rising arpeggio, C E G C
    Synth s(rate, 1.2);
    const double notes[] = {523.25, 659.25, 783.99, 1046.5};
    for (int i = 0; i < 4; ++i) s.tone(0.15 * i, i == 3 ? 0.75 : 0.2, notes[i], notes[i], 0.35, i == 3 ? 0.4 : 0.2, W::Triangle);
    return s.done();
  }
  if (name == "lose") {  // falling, G E C, the last one long and sagging
    Synth s(rate, 1.2);
    s.tone(0, 0.3, 392, 392, 0.35, 0.3, W::Triangle);
    s.tone(0.3, 0.3, 329.6, 329.6, 0.35, 0.3, W::Triangle);
    s.tone(0.6, 0.6, 261.6, 240, 0.35, 0.4, W::Triangle);
    return s.done();
  }
  if (name == "newlevel") {  // a merge: a rising sweep with a sparkle on top
    Synth s(rate, 0.8);
    s.tone(0, 0.5, 400, 1200, 0.35, 0.4, W::Triangle);
    s.tone(0.35, 0.45, 1568, 1568, 0.2, 0.15);
    s.tone(0.45, 0.35, 2093, 2093, 0.15, 0.12);
    return s.done();
  }
  if (name == "wheel") {  // ticks coming faster
    Synth s(rate, 0.4);
    double t = 0;
    for (int i = 0; i < 7 && t < 0.38; ++i) {
      s.noise(t, 0.02, 0.6, 0.6, 0.7, 0.006);
      t += 0.08 - i * 0.008;
    }
    return s.done();
  }
  if (name == "start_level") {  // a two-note fanfare, G to C, with its octave
    Synth s(rate, 0.9);
    s.tone(0, 0.25, 392, 392, 0.3, 0.3, W::Square);
    s.tone(0.22, 0.68, 523.25, 523.25, 0.3, 0.35, W::Square);
    s.tone(0.22, 0.68, 1046.5, 1046.5, 0.1, 0.3);
    return s.done();
  }
  if (name == "die") {
    Synth s(rate, 0.4);
    s.tone(0, 0.4, 300, 70, 0.5, 0.18, W::Triangle);
    s.noise(0, 0.15, 0.3, 0.05, 0.4, 0.05);
    return s.done();
  }
  Synth s(rate, 0.15);
  s.tone(0, 0.15, 880, 880, 0.3, 0.05);
  return s.done();
}

}  // namespace

const std::vector<std::string>& SoundBank::clipNames() {
  static const std::vector<std::string> names{"click", "bowing", "collect_coin", "lose", "win",
                                              "newlevel", "wheel", "start_level", "die"};
  return names;
}

SoundBank::SoundBank(int sampleRate) : rate_(std::clamp(sampleRate, 8000, 192000)) {
  for (const std::string& n : clipNames()) clips_[n] = make(n, rate_);
  blip_ = make("", rate_);
}

const std::vector<float>& SoundBank::samples(const std::string& clip) const {
  auto it = clips_.find(clip);
  return it == clips_.end() ? blip_ : it->second;
}

}  // namespace app
