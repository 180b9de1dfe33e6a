// The real SDL device, through SDL's disk driver (the test's environment sets
// SDL_AUDIODRIVER=disk and SDL_DISKAUDIOFILE): a world plays, the device writes
// what it mixed, and the file is read back as float stereo frames.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio_out/audio_output.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/audio_listener.h"
#include "engine/media/audio_source.h"

using eng::AudioClip;
using eng::AudioListener;
using eng::AudioOutput;
using eng::AudioSource;
using eng::World;

namespace {

// Lower than the 48000 frames per second at which the tests read the output, so these clips also
// go through rate conversion.
constexpr int kClipRate = 22050;

// At the default 441 Hz one cycle is exactly 50 samples (22050 / 441). A 0.1 s clip is 2205
// samples, or 44.1 cycles, so a loop of it jumps in phase at the seam.
std::shared_ptr<AudioClip> sine(float seconds, float amplitude = 0.5f, float hz = 441) {
  const auto n = static_cast<std::size_t>(seconds * kClipRate);
  std::vector<float> s(n);
  for (std::size_t i = 0; i < n; ++i)
    s[i] = amplitude * std::sin(2 * eng::kPi * hz * static_cast<float>(i) / kClipRate);
  return AudioClip::from_samples("sine", std::move(s), kClipRate);
}

// RMS of the left channel over [from, to) seconds.
double rms(const std::vector<float>& stereo, int rate, double from, double to) {
  const auto a = static_cast<std::size_t>(from * rate);
  // Two floats make one frame, so size / 2 is the frame count and a short recording just shortens
  // the window. At 48000, 0.05 to 0.25 s covers frames 2400 to 11999.
  const auto b = std::min(static_cast<std::size_t>(to * rate), stereo.size() / 2);
  // No frames in the window: -1 is a value no real RMS can take, so it stays distinct from
  // silence, which gives 0.
  if (b <= a) return -1;
  double sum = 0;
  for (std::size_t f = a; f < b; ++f) sum += static_cast<double>(stereo[2 * f]) * stereo[2 * f];
  return std::sqrt(sum / static_cast<double>(b - a));
}

// Members are built in order, so the world exists before the references into it, and the output,
// declared last, is destroyed before the world.
struct DeviceTest : ::testing::Test {
  std::string file;
  World world;
  eng::GameObject& ears = world.create("ears");
  AudioListener& listener = ears.add<AudioListener>();
  eng::GameObject& speaker = world.create("speaker");
  AudioSource& source = speaker.add<AudioSource>();
  AudioOutput output;

  void SetUp() override {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    const char* path = std::getenv("SDL_DISKAUDIOFILE");
    // Skipping here also keeps the test body from running; TearDown still does.
    if (!driver || std::string(driver) != "disk" || !path) GTEST_SKIP() << "needs SDL_AUDIODRIVER=disk";
    file = path;  // rewritten by every open()
    source.play_on_awake = false;
  }
  // Pause and volume are static, shared by all listeners, and would carry over into the next test.
  void TearDown() override {
    AudioListener::pause = false;
    AudioListener::volume = 1;
  }

  // Opens the device with this world's voices already handed over, then lets
  // the world run in real time.
  void play_for(double seconds) {
    world.tick(0);
    ASSERT_TRUE(output.open());
    output.attach(world);
    output.submit(world);
    const auto start = std::chrono::steady_clock::now();
    auto last = start;
    while (std::chrono::steady_clock::now() - start < std::chrono::duration<double>(seconds)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      const auto now = std::chrono::steady_clock::now();
      // Ticks by the measured time, not a nominal 10 ms, because a sleep may overrun and the world
      // would then fall behind the device.
      world.tick(std::chrono::duration<double>(now - last).count());
      last = now;
    }
    // Closed before returning, so callers read the file only after the device has stopped. They
    // must read it before the next play_for(), which overwrites it.
    output.close();
  }

  // Reads raw native floats, interleaved left and right. A trailing partial float is dropped, and
  // a file that can't be opened gives an empty vector.
  std::vector<float> written() const {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<float> frames(bytes.size() / sizeof(float));
    std::memcpy(frames.data(), bytes.data(), frames.size() * sizeof(float));
    return frames;
  }
};

TEST_F(DeviceTest, ASourceAtOneFifthVolumeIsOneFifthAsLoud) {
  source.clip = sine(2);
  source.play();
  play_for(0.3);
  const int rate = 48000;
  const std::vector<float> loud = written();
  const double full = rms(loud, rate, 0.05, 0.25);
  // A sine's RMS is its amplitude over the square root of 2, here about 0.354.
  EXPECT_NEAR(full, 0.5 / std::sqrt(2.0), 0.02);

  source.volume = 0.2f;
  source.play();
  play_for(0.3);
  const double fifth = rms(written(), rate, 0.05, 0.25);
  EXPECT_NEAR(fifth / full, 0.2, 0.02);

  // The listener's master volume multiplies in.
  source.volume = 1;
  AudioListener::volume = 0.5f;
  source.play();
  play_for(0.3);
  EXPECT_NEAR(rms(written(), rate, 0.05, 0.25) / full, 0.5, 0.03);
}

TEST_F(DeviceTest, APausedListenerIsSilent) {
  source.clip = sine(2);
  source.play();
  AudioListener::pause = true;
  play_for(0.3);
  const std::vector<float> out = written();
  // 4800 floats are 2400 stereo frames, 0.05 s: proof that the device wrote something, so the
  // silence below isn't just an empty file.
  ASSERT_GT(out.size(), 48000u / 10);
  EXPECT_EQ(rms(out, 48000, 0, 0.3), 0.0);
  EXPECT_FLOAT_EQ(source.time(), 0);  // the source held its place too
}

TEST_F(DeviceTest, ALoopingClipKeepsPlayingPastItsLengthAndAOneShotEnds) {
  source.clip = sine(0.1f);
  source.loop = true;
  source.play();
  eng::GameObject& other = world.create("bell");
  AudioSource& bell = other.add<AudioSource>();
  bell.play_on_awake = false;
  play_for(0.05);  // let the loop start on its own
  bell.play_one_shot(sine(0.1f, 0.25f, 882));
  // The loop stops before the second recording, which leaves the bell alone in it: about 0.177 RMS
  // for 0.1 s, then silence.
  source.stop();
  play_for(0.5);
  const std::vector<float> one_shot = written();
  EXPECT_GT(rms(one_shot, 48000, 0.01, 0.08), 0.1);
  EXPECT_LT(rms(one_shot, 48000, 0.2, 0.45), 1e-6);

  source.play();
  play_for(0.5);
  const std::vector<float> loop = written();
  // The window opens at 0.3 s, three clip lengths in, so full loudness here can only come from
  // looping.
  EXPECT_NEAR(rms(loop, 48000, 0.3, 0.45), 0.5 / std::sqrt(2.0), 0.03);
}

TEST(NoDevice, OpenFailsQuietlyAndSubmittingStaysHarmless) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  // Copied because setenv may invalidate the pointer getenv returned.
  const std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  World world;
  AudioOutput output;
  EXPECT_FALSE(output.open());
  EXPECT_FALSE(output.is_open());
  // With no device open, these calls have nothing to check but that they return normally.
  output.attach(world);
  world.tick(0.016);
  output.submit(world);
  output.close();
  if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
}

}  // namespace
