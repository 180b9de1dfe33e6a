/*
 * Synthesises the game's sound effects and lists them, with the music, as named clips.
 * build_sounds() makes no samples itself: it pairs each name with a length and a maker function,
 * and on_first_play() runs the maker when the clip is first needed and the art cache has nothing
 * for it. The length is declared before the maker runs, so the two must agree to the sample.
 * Engine sounds come from a voice chosen by car class, with harmonics seeded by the car's key;
 * looping sounds use whole cycles and wrapped noise so that their ends meet.
 */
#include "game/art/sounds.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "game/art/art_cache.h"
#include "game/art/rng.h"
#include "game/art/synth.h"

namespace game::art {

namespace {

// The voice of an engine: firing frequency at idle (whole hertz, so a
// one-second loop joins exactly), harmonic weights, lope and rasp.
struct EngineVoice {
  // Keep this even: engine_sample() adds a partial at half this rate, and an odd value would leave
  // half a cycle over at the end of the one-second loop.
  int firing_hz;
  float brightness;  // weight fall-off of the harmonics (lower: brighter)
  int lope_hz;       // slow loudness wobble of a big engine
  float lope;
  float rasp;  // noise share (diesel clatter, exhaust)
  float level;
};

// Cars are told apart by address, so `car` has to be an element of car_specs() itself; a copy
// matches nothing and counts to the end of the list. The position adds 0, 2, 4 or 6 Hz so that
// cars of one class differ: a sedan at position 5 fires at 26 + 2 = 28 Hz.
EngineVoice voice_of(const CarSpec& car) {
  int index = 0;
  for (const CarSpec& c : car_specs()) {
    if (&c == &car) break;
    ++index;
  }
  const int spread = 2 * (index % 4);
  switch (car.car_class) {
    case CarClass::hatchback: return {30 + spread, 1.0f, 0, 0.0f, 0.10f, 0.55f};
    case CarClass::sedan: return {26 + spread, 1.2f, 2, 0.10f, 0.08f, 0.60f};
    case CarClass::sports: return {40 + spread, 0.7f, 3, 0.35f, 0.14f, 0.75f};
    case CarClass::suv: return {22 + spread, 0.9f, 2, 0.15f, 0.25f, 0.70f};
  }
  return {30, 1, 0, 0, 0.1f, 0.6f};
}

// One sample of the engine at firing phase `phase` (cycles).
float engine_sample(const float* weights, const float* phases, double phase) {
  float s = 0;
  for (int h = 0; h < 8; ++h) s += weights[h] * sine_cycles(phase * (h + 1) + phases[h]);
  // A half-order partial makes an uneven cylinder sound.
  s += 0.35f * weights[0] * sine_cycles(phase * 0.5 + phases[0]);
  return s;
}

void engine_partials(const CarSpec& car, const EngineVoice& v, float* weights, float* phases) {
  // seed_of() reads up to a zero byte and ignores the view's length, so the key's text has to be
  // zero-terminated.
  ArtRng rng(seed_of(car.key.data(), car.key.size()));
  for (int h = 0; h < 8; ++h) {
    weights[h] = 1.0f / std::pow(static_cast<float>(h + 1), v.brightness);
    phases[h] = rng.unit();
  }
}

// Noise that repeats every `count` samples without a seam: white noise run
// twice through a one-pole low-pass around the loop.
std::vector<float> loop_noise(std::size_t count, float brightness, std::uint64_t seed) {
  ArtRng rng(seed);
  std::vector<float> white(count);
  for (float& w : white) w = rng.signed_unit();
  std::vector<float> out(count);
  float lp = 0;
  // The first pass only brings the filter to the state it has at the end of the buffer. The second
  // starts from there and overwrites the output, so the first sample follows smoothly from the
  // last.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < count; ++i) {
      lp += brightness * (white[i] - lp);
      out[i] = lp;
    }
  }
  return out;
}

}  // namespace

// One second of idle, computed directly from the time because the speed is constant. The noise is
// scaled by a pulse between 0 and 1 at the firing rate, so the rasp beats with the engine instead
// of hissing evenly.
std::shared_ptr<eng::AudioClip> engine_idle_clip(const CarSpec& car) {
  const EngineVoice v = voice_of(car);
  float weights[8], phases[8];
  engine_partials(car, v, weights, phases);
  SoundBuffer b(1.0f);
  const std::vector<float> rasp = loop_noise(b.size(), 0.3f, seed_of(car.key.data(), 7));
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kClipRate;
    // Firing phase and lope are whole cycles per second: the loop is seamless.
    const double phase = v.firing_hz * t;
    const float lope = 1 + v.lope * sine_cycles(v.lope_hz * t);
    const float pulse = 0.5f + 0.5f * sine_cycles(phase);
    b.at(i) = lope * engine_sample(weights, phases, phase) + v.rasp * 4 * rasp[i] * pulse;
  }
  b.normalise(v.level);
  return std::move(b).clip("engine_idle/" + std::string(car.key));
}

namespace {

// How long the starter turns before the engine catches.
float crank_seconds(const CarSpec& car) {
  return car.car_class == CarClass::suv ? 0.75f : car.car_class == CarClass::sports ? 0.45f : 0.6f;
}
// The 1.3 s hold a rise of 0.25 s, a fall of 0.75 s and 0.3 s of steady idle. build_sounds()
// declares this same length, so ignition_clip() must keep using it.
float ignition_seconds(const CarSpec& car) { return crank_seconds(car) + 1.3f; }

}  // namespace

std::shared_ptr<eng::AudioClip> ignition_clip(const CarSpec& car) {
  const EngineVoice v = voice_of(car);
  float weights[8], phases[8];
  engine_partials(car, v, weights, phases);
  const float crank = crank_seconds(car);
  const float peak = car.car_class == CarClass::sports ? 2.8f : 2.2f;
  SoundBuffer b(ignition_seconds(car));
  ArtRng rng(seed_of(car.key.data(), 11));
  // The phase is summed sample by sample because the speed changes. Multiplying the current speed
  // by the time would make the phase jump whenever the revs move.
  double phase = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kClipRate;
    float s = 0;
    if (t < crank) {
      // The starter: a whine chopped by the compression strokes.
      const float chop = std::abs(sine_cycles(4.5 * t));
      s = 0.4f * chop * wave_value(Wave::saw, 150.0 * t) + 0.25f * chop * rng.signed_unit() * 0.5f;
    }
    // The engine starts 0.05 s before the starter stops and fades in over 0.1 s, so it is at half
    // strength when the starter cuts out and no gap is heard.
    if (t >= crank - 0.05f) {
      const float since = t - crank;
      // Catch, flare to `peak` times idle, then settle back to idle.
      float revs = 1;
      if (since < 0.25f) {
        revs = 1 + (peak - 1) * std::max(0.0f, since) / 0.25f;
      } else if (since < 1.0f) {
        // The fall is quadratic, fast at first. For a sports car, with peak 2.8, `since` = 0.625
        // gives 1 + 1.8 * 0.25 = 1.45 times idle.
        revs = 1 + (peak - 1) * (1 - (since - 0.25f) / 0.75f) * (1 - (since - 0.25f) / 0.75f);
      }
      phase += v.firing_hz * revs / kClipRate;
      const float fade_in = std::clamp((since + 0.05f) / 0.1f, 0.0f, 1.0f);
      // Loudness follows the revs, from 1 at idle to 1.5 at the peak. This divides by peak - 1, so
      // `peak` must stay above 1.
      const float loud = 1 + 0.5f * (revs - 1) / (peak - 1);
      s += fade_in * loud * 0.45f * engine_sample(weights, phases, phase);
    }
    b.at(i) = s;
  }
  b.normalise(v.level);
  return std::move(b).clip("ignition/" + std::string(car.key));
}

// Each name is compared letter for letter in ui_click() and becomes part of the clip's name, so a
// spelling has to change in both places. A name without a branch there gets the coin sound.
const std::vector<std::string>& ui_click_names() {
  static const std::vector<std::string> names{"next_car", "perv_car",  "btnclick", "startbtn",
                                              "backbtn",  "carselect", "buycash"};
  return names;
}

// The order matters: the position sets the length and pitch of the motor in hazard().
const std::vector<std::string>& hazard_kinds() {
  static const std::vector<std::string> kinds{"barrier", "lifter", "hydra", "spike", "half"};
  return kinds;
}

namespace {

// Every branch has to fit in 0.25 s, the length build_sounds() declares. The glides of the first
// two mirror each other, one rising from 620 to 940 Hz and the other falling back.
std::shared_ptr<eng::AudioClip> ui_click(const std::string& name) {
  SoundBuffer b(0.25f);
  if (name == "next_car") {
    b.tone(0, 0.09f, 620, 0.5f, Wave::triangle, 0.003f, 0.05f, 940);
  } else if (name == "perv_car") {
    b.tone(0, 0.09f, 940, 0.5f, Wave::triangle, 0.003f, 0.05f, 620);
  } else if (name == "btnclick") {
    b.tone(0, 0.035f, 1500, 0.45f, Wave::sine, 0.001f, 0.03f);
    b.noise(0, 0.01f, 0.3f, 0.9f, 3);
  } else if (name == "startbtn") {
    b.tone(0, 0.08f, 660, 0.4f, Wave::square, 0.002f, 0.04f);
    b.tone(0.07f, 0.14f, 990, 0.4f, Wave::square, 0.002f, 0.1f);
  } else if (name == "backbtn") {
    b.tone(0, 0.12f, 520, 0.5f, Wave::triangle, 0.002f, 0.08f, 330);
  } else if (name == "carselect") {
    // The notes are 72, 76 and 79, a major chord; the (k == 2) term lowers the last from 80. The
    // last one ends at 0.1 + 0.12 = 0.22 s.
    for (int k = 0; k < 3; ++k)
      b.tone(0.05f * static_cast<float>(k), 0.12f, note_hz(72 + 4 * k - (k == 2)), 0.35f, Wave::organ, 0.002f, 0.08f);
  } else {  // buycash: a coin
    b.tone(0, 0.07f, note_hz(83), 0.4f, Wave::square, 0.001f, 0.02f);
    b.tone(0.07f, 0.18f, note_hz(88), 0.4f, Wave::square, 0.001f, 0.15f);
  }
  b.normalise(0.7f);
  return std::move(b).clip("ui/" + name);
}

// A pure tone with a quieter octave above it. Unlike most clips here it is not normalised, so the
// two levels given are the ones that count.
std::shared_ptr<eng::AudioClip> beep(std::string name, float hz, float length) {
  SoundBuffer b(length);
  b.tone(0, length, hz, 0.6f, Wave::sine, 0.004f, length * 0.6f);
  b.tone(0, length, hz * 2, 0.15f, Wave::sine, 0.004f, length * 0.5f);
  return std::move(b).clip(std::move(name));
}

std::shared_ptr<eng::AudioClip> hit() {
  SoundBuffer b(0.35f);
  b.tone(0, 0.3f, 110, 0.8f, Wave::sine, 0.001f, 0.28f, 45);
  b.noise(0, 0.12f, 0.6f, 0.5f, 21, 0.001f, 0.1f);
  b.normalise(0.85f);
  return std::move(b).clip("hit");
}

std::shared_ptr<eng::AudioClip> crash() {
  SoundBuffer b(1.2f);
  b.noise(0, 1.1f, 0.8f, 0.6f, 22, 0.001f, 1.0f);
  b.tone(0, 0.4f, 70, 0.8f, Wave::sine, 0.001f, 0.35f, 35);
  // These frequencies are not multiples of one another, so they ring like struck metal instead of
  // blending into one note. Each sinks by 3 percent.
  for (float hz : {313.0f, 471.0f, 707.0f, 1130.0f})
    b.tone(0.02f, 0.9f, hz, 0.12f, Wave::triangle, 0.001f, 0.85f, hz * 0.97f);
  b.noise(0.15f, 0.5f, 0.3f, 0.9f, 23, 0.001f, 0.45f);  // glass
  b.normalise(0.9f);
  return std::move(b).clip("crash");
}

// Needs at least one note, since notes - 1 would wrap round at zero. The win tune takes 5 * 0.13 +
// 0.7 + 0.05 = 1.4 s.
float fanfare_seconds(std::size_t notes, float step, float last) {
  return step * static_cast<float>(notes - 1) + last + 0.05f;
}

std::shared_ptr<eng::AudioClip> fanfare(std::string name, const std::vector<int>& notes, float step, float last) {
  SoundBuffer b(fanfare_seconds(notes.size(), step, last));
  for (std::size_t k = 0; k < notes.size(); ++k) {
    const bool final = k + 1 == notes.size();
    const float at = step * static_cast<float>(k);
    // Notes before the last run 20 percent past their step, so they overlap slightly and the
    // melody has no holes.
    const float len = final ? last : step * 1.2f;
    b.tone(at, len, note_hz(notes[k]), 0.4f, Wave::square, 0.005f, len * 0.5f);
    b.tone(at, len, note_hz(notes[k] - 12), 0.25f, Wave::triangle, 0.005f, len * 0.5f);
  }
  b.normalise(0.75f);
  return std::move(b).clip(std::move(name));
}

// A machine moving: a motor hum gliding up (opening) or down (closing), with a
// clunk at the end.
float hazard_motor_seconds(int index) { return 0.8f + 0.1f * static_cast<float>(index); }
// The extra 0.15 s holds the clunk, which starts 0.02 s before the motor stops and ends 0.13 s
// after.
float hazard_seconds(int index) { return hazard_motor_seconds(index) + 0.15f; }

std::shared_ptr<eng::AudioClip> hazard(const std::string& kind, bool up, int index) {
  const float length = hazard_motor_seconds(index);
  SoundBuffer b(hazard_seconds(index));
  // Each kind has its own range: position 0 moves between 70 and 126 Hz, position 4 between 130
  // and 234 Hz. Opening and closing use the same two ends in opposite order.
  const float low = 70 + 15 * static_cast<float>(index), high = low * 1.8f;
  b.tone(0, length, up ? low : high, 0.35f, Wave::saw, 0.05f, 0.1f, up ? high : low);
  b.tone(0, length, (up ? low : high) * 2, 0.1f, Wave::square, 0.05f, 0.1f, (up ? high : low) * 2);
  if (kind == "hydra") b.noise(0, length, 0.3f, 0.7f, 40 + index, 0.05f, 0.2f);  // hiss
  if (kind == "spike") b.tone(length - 0.05f, 0.12f, 1800, 0.3f, Wave::triangle, 0.001f, 0.1f);
  b.tone(length - 0.02f, 0.15f, 90, 0.6f, Wave::sine, 0.001f, 0.13f, 50);
  b.noise(length - 0.02f, 0.06f, 0.4f, 0.5f, 50 + index);
  b.normalise(0.7f);
  return std::move(b).clip("hazard/" + kind + (up ? "_up" : "_down"));
}

std::shared_ptr<eng::AudioClip> ambience() {
  // Wind and distant traffic: two noise bands whose loudness wobbles in whole
  // cycles of the 4 s loop.
  SoundBuffer b(4.0f);
  const std::vector<float> wind = loop_noise(b.size(), 0.02f, 60);
  const std::vector<float> hiss = loop_noise(b.size(), 0.25f, 61);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kClipRate;
    // One full cycle in 4 s, swinging between 0.2 and 1. The hiss is scaled by 1.2 minus this, so
    // it is loudest when the wind is weakest.
    const float swell = 0.6f + 0.4f * sine_cycles(0.25 * t);
    b.at(i) = 6 * wind[i] * swell + 0.5f * hiss[i] * (1.2f - swell);
  }
  b.normalise(0.35f);
  return std::move(b).clip("ambience");
}

// Air rushing past a moving car: a low noise band, looping seamlessly.
std::shared_ptr<eng::AudioClip> wind() {
  // The length has to match the 2 s declared in build_sounds().
  SoundBuffer b(2.0f);
  const std::vector<float> low = loop_noise(b.size(), 0.04f, 62);
  for (std::size_t i = 0; i < b.size(); ++i) b.at(i) = low[i];
  b.normalise(0.5f);
  return std::move(b).clip("wind");
}

// Tyres sliding: a bright noise band with a squeal riding on it, looping.
std::shared_ptr<eng::AudioClip> skid() {
  SoundBuffer b(1.0f);
  const std::vector<float> hiss = loop_noise(b.size(), 0.5f, 63);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kClipRate;
    // Both tones complete whole cycles in the one-second clip, so the squeal loops as cleanly as
    // the noise. They stand 3 to 2, a fifth apart.
    const float squeal = sine_cycles(1100 * t) + 0.5f * sine_cycles(1650 * t);
    b.at(i) = 0.6f * hiss[i] + 0.25f * squeal;
  }
  b.normalise(0.6f);
  return std::move(b).clip("skid");
}

std::shared_ptr<eng::AudioClip> panel_off() {
  SoundBuffer b(0.2f);
  b.noise(0, 0.18f, 0.5f, 0.3f, 70, 0.02f, 0.15f);
  b.tone(0, 0.15f, 400, 0.3f, Wave::sine, 0.005f, 0.12f, 200);
  return std::move(b).clip("panel_off");
}

// Four slots of 0.25 s alternate 880 and 660 Hz. Each tone lasts 0.2 s, and the short silence
// after the last lets the clip repeat without a click.
std::shared_ptr<eng::AudioClip> alarm() {
  SoundBuffer b(1.0f);
  for (int k = 0; k < 4; ++k)
    b.tone(0.25f * static_cast<float>(k), 0.2f, k % 2 ? 660 : 880, 0.5f, Wave::square, 0.005f, 0.05f);
  return std::move(b).clip("hazard/alarm");
}

// A click of noise, then a low thud 0.02 s later.
std::shared_ptr<eng::AudioClip> gear_shift() {
  SoundBuffer b(0.18f);
  b.noise(0, 0.05f, 0.5f, 0.4f, 64, 0.001f, 0.04f);
  b.tone(0.02f, 0.12f, 140, 0.4f, Wave::sine, 0.001f, 0.1f, 90);
  b.normalise(0.7f);
  return std::move(b).clip("gear_shift");
}

}  // namespace

namespace {

// A clip of `seconds` that `make` synthesises on first play, unless the art
// cache holds it; what is made goes into the cache.
std::shared_ptr<eng::AudioClip> on_first_play(const std::string& name, float seconds,
                                              std::function<std::shared_ptr<eng::AudioClip>()> make) {
  // The sample count is fixed here, before anything is synthesised, from the same function that
  // turns seconds into a size for the buffers.
  const std::size_t count = SoundBuffer::size_for(seconds);
  // The closure outlives this call, so it owns its copy of the name and the maker.
  return eng::AudioClip::made_on_first_play(name, count, kClipRate, [key = name, count, make = std::move(make)] {
    if (auto cached = load_cached_samples(key, count)) return std::move(*cached);
    std::vector<float> made = std::move(make()->samples);
    // A clip of unexpected length is still returned but not stored, so a wrong declared length
    // shows up as a sound that is synthesised again instead of read from the cache.
    if (made.size() == count) store_cached_samples(key, made);
    return made;
  });
}

}  // namespace

// The seconds given here repeat the buffer length inside each maker, so change both together.
// Names must be unique, as the cache is asked by name and sample count alone.
std::vector<NamedClip> build_sounds() {
  std::vector<NamedClip> out;
  auto add = [&out](const std::string& key, float seconds, std::function<std::shared_ptr<eng::AudioClip>()> make) {
    out.push_back({key, on_first_play(key, seconds, std::move(make))});
  };
  for (const CarSpec& car : car_specs()) {
    const std::string key(car.key);
    // The car is captured by reference on purpose: voice_of() finds it by address, so a copied
    // CarSpec would get another pitch. The elements of car_specs() therefore have to outlive the
    // clips.
    add("engine_idle/" + key, 1.0f, [&car] { return engine_idle_clip(car); });
    add("ignition/" + key, ignition_seconds(car), [&car] { return ignition_clip(car); });
  }
  add("count_beep", 0.35f, [] { return beep("count_beep", 880, 0.35f); });
  add("count_start", 0.8f, [] { return beep("count_start", 1760, 0.8f); });
  for (const std::string& name : ui_click_names()) add("ui/" + name, 0.25f, [name] { return ui_click(name); });
  for (int n = 0; n < music_track_count(); ++n) {
    // A track's clip is named by its title, its library entry by its number.
    out.push_back({"music/" + std::to_string(n),
                   on_first_play(music_title(n), music_seconds(n), [n] { return music_track(n); })});
  }
  add("hit", 0.35f, hit);
  add("crash", 1.2f, crash);
  // The first argument is the number of notes in the list beside it; adding a note means raising
  // it too.
  add("win", fanfare_seconds(6, 0.13f, 0.7f), [] { return fanfare("win", {72, 76, 79, 84, 79, 84}, 0.13f, 0.7f); });
  add("fail", fanfare_seconds(4, 0.25f, 0.8f), [] { return fanfare("fail", {67, 66, 65, 60}, 0.25f, 0.8f); });
  add("finish", fanfare_seconds(3, 0.1f, 0.6f), [] { return fanfare("finish", {79, 84, 88}, 0.1f, 0.6f); });
  add("count_stats", 0.05f, [] { return beep("count_stats", 1320, 0.05f); });
  add("xp_tick", 0.04f, [] { return beep("xp_tick", 990, 0.04f); });
  add("panel_off", 0.2f, panel_off);
  for (std::size_t k = 0; k < hazard_kinds().size(); ++k) {
    const std::string& kind = hazard_kinds()[k];
    const int index = static_cast<int>(k);
    // Kind and position are captured by value because the loop variables are gone when the clip is
    // first played.
    add("hazard/" + kind + "_up", hazard_seconds(index), [kind, index] { return hazard(kind, true, index); });
    add("hazard/" + kind + "_down", hazard_seconds(index), [kind, index] { return hazard(kind, false, index); });
  }
  add("hazard/alarm", 1.0f, alarm);
  add("ambience", 4.0f, ambience);
  add("wind", 2.0f, wind);
  add("skid", 1.0f, skid);
  add("gear_shift", 0.18f, gear_shift);
  return out;
}

}  // namespace game::art
