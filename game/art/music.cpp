// Six short looping tracks: a chord progression over four bars with a beat,
// bass and pad (and an arpeggio on some). Every note is placed on the buffer
// modulo its length, so tails that run past the end sound at the start and the
// loop joins without a seam.
#include <array>
#include <cmath>

#include "game/art/sounds.h"
#include "game/art/synth.h"

namespace game::art {

namespace {

constexpr float kMusicDrive = 4.0f;  // 12 dB into the limiter
constexpr float kMusicCeiling = 0.9f;

using Chord = std::array<int, 3>;  // semitones above the key's root

// The chords last one bar each, so a track is 16 beats long. `lead` is heard only when `arpeggio`
// is set.
struct Track {
  const char* title;
  float bpm;
  int root;  // midi note of the key's root, octave 3
  std::array<Chord, 4> chords;
  bool four_on_the_floor;
  bool arpeggio;
  Wave lead;
};

// With root 48, IV gives notes 53, 57 and 60. Vm holds the same notes as V, a major chord for use
// in a minor key, unlike v.
constexpr Chord I{0, 4, 7}, IV{5, 9, 12}, V{7, 11, 14}, vi{9, 12, 16}, ii{2, 5, 9};
constexpr Chord i{0, 3, 7}, iv{5, 8, 12}, v{7, 10, 14}, III{3, 7, 10}, VI{8, 12, 15}, VII{10, 14, 17}, Vm{7, 11, 14};

// The position is the track's number in the library, while the title names its clip and its cached
// samples, so titles have to differ.
const std::array<Track, 6> kTracks{{
    {"Kerb Appeal", 120, 48, {I, V, vi, IV}, true, true, Wave::square},
    {"Parallel Lines", 100, 57 - 12, {i, VI, III, VII}, false, false, Wave::triangle},
    {"Reverse Gear", 128, 52 - 12, {i, iv, VI, v}, true, true, Wave::saw},
    {"Night Garage", 90, 50 - 12, {i, VII, VI, Vm}, false, true, Wave::triangle},
    {"Sunday Drive", 110, 55 - 12, {I, vi, ii, V}, false, false, Wave::square},
    {"Last Bay", 140, 53 - 12, {I, IV, vi, V}, true, true, Wave::square},
}};

void drums(SoundBuffer& b, const Track& t, float beat, int track) {
  for (int k = 0; k < 16; ++k) {
    const float at = beat * static_cast<float>(k);
    const bool kick = t.four_on_the_floor || k % 4 == 0 || k % 4 == 2;
    if (kick) b.tone(at, 0.2f, 150, 0.6f, Wave::sine, 0.001f, 0.15f, 42);
    if (!t.four_on_the_floor && k % 4 == 3) b.tone(at + beat / 2, 0.2f, 150, 0.4f, Wave::sine, 0.001f, 0.15f, 42);
    if (k % 2 == 1) {
      b.noise(at, 0.16f, 0.45f, 0.6f, 100 + static_cast<std::uint64_t>(track * 16 + k), 0.001f, 0.14f);
      b.tone(at, 0.1f, 190, 0.3f, Wave::triangle, 0.001f, 0.08f, 160);
    }
    for (int half = 0; half < 2; ++half) {
      const float accent = half == 1 ? 0.16f : 0.09f;
      b.noise(at + beat / 2 * static_cast<float>(half), 0.04f, accent, 1.0f,
              300 + static_cast<std::uint64_t>(k * 2 + half), 0.001f, 0.035f);
    }
  }
}

void harmony(SoundBuffer& b, const Track& t, float beat) {
  const float bar = beat * 4;
  for (int n = 0; n < 4; ++n) {
    const Chord& c = t.chords[static_cast<std::size_t>(n)];
    const float at = bar * static_cast<float>(n);
    for (int note : c) b.tone(at, bar, note_hz(t.root + 12 + note), 0.10f, Wave::organ, 0.08f, 0.35f);
    for (int e = 0; e < 8; ++e) {
      // The bass plays eighths on the chord's first note, and the fourth and eighth of them jump
      // up an octave.
      const int bass = t.root - 12 + c[0] + (e % 4 == 3 ? 12 : 0);
      b.tone(at + beat / 2 * static_cast<float>(e), beat / 2 * 0.9f, note_hz(bass), 0.32f, Wave::triangle, 0.004f,
             0.06f);
    }
    if (!t.arpeggio) continue;
    for (int s = 0; s < 16; ++s) {
      // The chord climbs over two octaves every six steps: {0, 4, 7} runs 0, 4, 7, 12, 16, 19.
      // Sixteen steps are not a multiple of six, so the figure is cut short and restarts with each
      // bar.
      const int note = t.root + 24 + c[static_cast<std::size_t>(s % 3)] + (s % 6 >= 3 ? 12 : 0);
      b.tone(at + beat / 4 * static_cast<float>(s), beat / 4 * 0.8f, note_hz(note), 0.06f, t.lead, 0.003f, beat / 8);
    }
  }
}

}  // namespace

int music_track_count() { return static_cast<int>(kTracks.size()); }

// Numbers past the last track wrap round, 6 giving track 0. Negative ones are not handled, here or
// in the two functions below.
std::string music_title(int n) { return kTracks[static_cast<std::size_t>(n % music_track_count())].title; }

// Sixteen beats: 8 seconds at 120 bpm. It has to agree with the beat length in music_track(), or
// the loop would no longer close on a bar line.
float music_seconds(int n) { return 60.0f / kTracks[static_cast<std::size_t>(n % music_track_count())].bpm * 16; }

std::shared_ptr<eng::AudioClip> music_track(int n) {
  const Track& t = kTracks[static_cast<std::size_t>(n % music_track_count())];
  const float beat = 60.0f / t.bpm;
  SoundBuffer b(music_seconds(n), /*wraps=*/true);
  drums(b, t, beat, n);
  harmony(b, t, beat);
  // Mastered like a record, dense rather than peaky: the kick would otherwise
  // set the level and leave the track quiet beside the game's sounds.
  b.normalise(0.8f);
  b.limit(kMusicDrive, kMusicCeiling);
  return std::move(b).clip(t.title);
}

}  // namespace game::art
