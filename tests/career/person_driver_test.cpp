// The person-like driver's hands: what a keyboard player does with what the
// road asks for.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/vehicle/key_steering.h"
#include "game/career/person_driver.h"

namespace {

using game::DriveCommand;
using game::HeldKeys;
using game::PersonHands;
using game::PersonStyle;

constexpr float kFrame = 1.0f / 60;

// A style without the weave, so each case shows one habit.
PersonStyle steady() {
  PersonStyle s;
  s.weave = 0;
  return s;
}

// Feeds `asked` for `seconds` at `kmh` and returns the keys held at the end.
HeldKeys hold(PersonHands& hands, DriveCommand asked, float seconds, float kmh = 30) {
  HeldKeys keys;
  for (float t = 0; t < seconds - 1e-4f; t += kFrame) keys = hands.step(asked, kmh, kFrame);
  return keys;
}

TEST(PersonHands, AnswersTheRoadAReactionTimeLate) {
  PersonHands hands(steady());
  const DriveCommand bend{1, 0.8f, false};
  EXPECT_EQ(hold(hands, bend, 0.15f), HeldKeys{}) << "nothing pressed before the reaction time";
  HeldKeys after = hold(hands, bend, 0.1f);
  EXPECT_TRUE(after.right && after.up);
  // The road asks to brake: the keys follow only after the same delay.
  const DriveCommand brake{-1, -0.8f, false};
  EXPECT_TRUE(hold(hands, brake, 0.15f).up);
  HeldKeys later = hold(hands, brake, 0.25f);
  EXPECT_FALSE(later.right || later.up);
  EXPECT_TRUE(later.down && later.left);
}

// The wheel the game's ramp makes of the keys follows what the bend asks, in
// taps no quicker than a finger's.
TEST(PersonHands, TapsTheWheelToWhatTheBendAsks) {
  struct Case {
    const char* what;
    float asked;
    float kmh;
  };
  const Case cases[] = {
      {"a gentle bend", 0.25f, 40}, {"a fair bend", 0.5f, 30}, {"a hairpin", 0.95f, 15}, {"the other way", -0.4f, 50}};
  for (const Case& c : cases) {
    PersonStyle style = steady();
    PersonHands hands(style);
    eng::KeySteering wheel;
    float sum = 0;
    int frames = 0, changes = 0;
    float since_change = 1, shortest = 1;
    bool was_right = false, was_left = false;
    for (float t = 0; t < 4; t += kFrame) {
      HeldKeys k = hands.step({0.5f, c.asked, false}, c.kmh, kFrame);
      EXPECT_FALSE(k.left && k.right) << c.what;
      since_change += kFrame;
      if (k.right != was_right || k.left != was_left) {
        if (t > 0.5f) shortest = std::min(shortest, since_change);
        since_change = 0;
        ++changes;
      }
      was_right = k.right, was_left = k.left;
      const float v = wheel.step(k.right ? 1.0f : (k.left ? -1.0f : 0.0f), kFrame, c.kmh);
      if (t > 1) {
        sum += v;
        ++frames;
      }
    }
    const float wanted = std::clamp(c.asked, -eng::KeySteering::lock_at(c.kmh), eng::KeySteering::lock_at(c.kmh));
    EXPECT_NEAR(sum / static_cast<float>(frames), wanted, 0.2f) << c.what;  // the road closes the loop on the rest
    EXPECT_GE(shortest + 1e-4f, style.shortest_tap) << c.what;
  }
}

TEST(PersonHands, NeverHoldsOppositeKeysWhileItWeaves) {
  PersonHands hands;  // with the weave
  for (int i = 0; i < 600; ++i) {
    HeldKeys k = hands.step({1, 0.17f * (i % 120 < 60 ? 1.0f : -1.0f), false}, 60, kFrame);
    EXPECT_FALSE(k.left && k.right);
    EXPECT_FALSE(k.up && k.down);
  }
}

}  // namespace
