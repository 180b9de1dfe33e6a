// The person-like driver's hands: what a keyboard player does with what the
// road asks for.
#include <gtest/gtest.h>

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

// Feeds `asked` for `seconds` and returns the keys held at the end.
HeldKeys hold(PersonHands& hands, DriveCommand asked, float seconds) {
  HeldKeys keys;
  for (float t = 0; t < seconds - 1e-4f; t += kFrame) keys = hands.step(asked, kFrame);
  return keys;
}

TEST(PersonHands, AnswersTheRoadAReactionTimeLate) {
  PersonHands hands(steady());
  const DriveCommand bend{1, 0.8f, false};
  EXPECT_EQ(hold(hands, bend, 0.2f), HeldKeys{}) << "nothing pressed before the reaction time";
  HeldKeys after = hold(hands, bend, 0.1f);
  EXPECT_TRUE(after.right && after.up);
  // The road straightens and asks to brake: the keys follow only after the same delay.
  const DriveCommand brake{-1, 0, false};
  EXPECT_TRUE(hold(hands, brake, 0.2f).right);
  HeldKeys later = hold(hands, brake, 0.1f);
  EXPECT_FALSE(later.right || later.up);
  EXPECT_TRUE(later.down);
}

TEST(PersonHands, PressesAKeyForAFairShareOfLockAndLetsGoLate) {
  struct Case {
    const char* what;
    float first, then;
    bool right_held;
  };
  const Case cases[] = {
      {"a little lock asked: no key", 0.15f, 0.15f, false},
      {"a fair share asked: the key goes down", 0.3f, 0.3f, true},
      {"pressed, then less asked: still held", 0.3f, 0.1f, true},
      {"pressed, then almost none: let go", 0.3f, 0.05f, false},
      {"the other way", -0.3f, -0.3f, false},
  };
  for (const Case& c : cases) {
    PersonHands hands(steady());
    hold(hands, {0, c.first, false}, 0.5f);
    HeldKeys keys = hold(hands, {0, c.then, false}, 0.5f);
    EXPECT_EQ(keys.right, c.right_held) << c.what;
    EXPECT_FALSE(keys.left && keys.right) << c.what;
  }
}

TEST(PersonHands, NeverHoldsOppositeKeysAndWeavesOnAStraight) {
  PersonHands hands;  // with the weave
  int right = 0, left = 0;
  for (int i = 0; i < 600; ++i) {
    HeldKeys k = hands.step({1, 0.17f * (i % 120 < 60 ? 1.0f : -1.0f), false}, kFrame);
    EXPECT_FALSE(k.left && k.right);
    EXPECT_FALSE(k.up && k.down);
    right += k.right;
    left += k.left;
  }
  EXPECT_GT(right, 0);
  EXPECT_GT(left, 0);
}

}  // namespace
