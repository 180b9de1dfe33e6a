// The "auto" quality: where it starts for a renderer, and how measured frame
// times step it.
#include "app/auto_quality.h"

#include <gtest/gtest.h>

namespace {

using kerbside::AutoQuality;
using kerbside::QualityPreset;

// Feeds warm-up frames and then `windows` full windows of `ms` each; returns
// how many times the preset changed.
int feed(AutoQuality& q, double ms, int windows) {
  int changes = 0;
  // The warm-up count is added on every call, so a second call within one scene sends those frames
  // again on top of its windows.
  for (int i = 0; i < AutoQuality::kWarmUpFrames + windows * AutoQuality::kWindowFrames; ++i) {
    if (q.record_frame(ms)) ++changes;
  }
  return changes;
}

TEST(AutoQuality, SoftwareRenderersStartWithoutMultisamplingAndLightShadows) {
  // The Radeon name also contains "LLVM", as the llvmpipe one does, so matching that word alone
  // would class a hardware card as software.
  const struct {
    const char* renderer;
    bool software;
  } cases[] = {{"llvmpipe (LLVM 15.0.6, 256 bits)", true},
               {"softpipe", true},
               {"SwiftShader Device (Subzero)", true},
               {"Microsoft Basic Render Driver (Software Rasterizer)", true},
               {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
               {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
               {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(kerbside::is_software_renderer(c.renderer), c.software) << c.renderer;
    AutoQuality q(c.renderer);
    EXPECT_EQ(q.preset(), c.software ? QualityPreset::medium : QualityPreset::high) << c.renderer;
    if (c.software) {
      kerbside::QualityChoice choice = kerbside::preset_choice(q.preset());
      EXPECT_EQ(choice.anti_aliasing, 0);
      // Upper bounds, not exact values: the preset may get lighter without failing here, but not
      // heavier.
      EXPECT_LE(choice.shadow_map_limit, 1024);
      EXPECT_LE(choice.shadow_filter_taps, 4);
      EXPECT_NE(q.reason().find("software"), std::string::npos) << q.reason();
    }
  }
}

TEST(AutoQuality, MissedFramesStepDownAndTheMissedPresetIsNotTriedAgainInTheScene) {
  AutoQuality q("NVIDIA GeForce GTX 1060/PCIe/SSE2");
  // One window at 25 ms is enough for one step, high to medium; the next call takes the second
  // step, to low.
  EXPECT_EQ(feed(q, 25, 1), 1);
  EXPECT_EQ(q.preset(), QualityPreset::medium);
  EXPECT_NE(q.reason().find("25.0 ms at high"), std::string::npos) << q.reason();
  EXPECT_EQ(feed(q, 25, 1), 1);
  EXPECT_EQ(q.preset(), QualityPreset::low);
  EXPECT_EQ(feed(q, 25, 2), 0) << "nothing below low";
  // Room now, but medium missed in this scene: it may come back up to medium
  // only in another scene.
  EXPECT_EQ(feed(q, 4, 2), 0);
  // The scene change lifts the bar on medium: 4 ms frames that changed nothing over two windows
  // now raise the preset within one.
  q.scene_changed();
  EXPECT_EQ(feed(q, 4, 1), 1);
  EXPECT_EQ(q.preset(), QualityPreset::medium);
  EXPECT_NE(q.reason().find("room for medium"), std::string::npos) << q.reason();
}

TEST(AutoQuality, SteadyFramesKeepThePresetAndJudgingEndsAfterTheFirstSeconds) {
  AutoQuality q("llvmpipe (LLVM 15.0.6, 256 bits)");
  // The quotient is the number of windows in the judged period, so this call reaches its end with
  // the preset unchanged, and settled() must then be true.
  EXPECT_EQ(feed(q, 12, AutoQuality::kJudgedFrames / AutoQuality::kWindowFrames), 0);
  EXPECT_EQ(q.preset(), QualityPreset::medium);
  EXPECT_TRUE(q.settled());
  EXPECT_EQ(feed(q, 40, 4), 0) << "a slow moment later in the scene changes nothing";
  EXPECT_EQ(feed(q, 4, 4), 0) << "and a software renderer never goes above medium";
  q.scene_changed();
  // Fast frames straight after a scene change, where a hardware renderer may step up, still leave
  // a software one at medium.
  EXPECT_EQ(feed(q, 4, 4), 0);
  EXPECT_EQ(q.preset(), QualityPreset::medium);
}

TEST(AutoQuality, SlowWarmUpFramesOfALoadAreNotJudged) {
  AutoQuality q("llvmpipe (LLVM 15.0.6, 256 bits)");
  // Frames of 500 ms would force a step down if they counted. The 12 ms window that follows shows
  // that none of that time is carried into the first judged window.
  for (int i = 0; i < AutoQuality::kWarmUpFrames; ++i) EXPECT_FALSE(q.record_frame(500));
  EXPECT_EQ(feed(q, 12, 1), 0);
  EXPECT_EQ(q.preset(), QualityPreset::medium);
}

}  // namespace
