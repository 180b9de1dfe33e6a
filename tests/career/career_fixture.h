#pragma once
// A fresh in-memory profile and an empty world for each test.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "game/profile/session_state.h"

namespace career_test {

class FreshWorld : public ::testing::Test {
 protected:
  FreshWorld() { eng::set_current_prefs(&store); }
  ~FreshWorld() override {
    game::reset_session();
    eng::set_current_prefs(nullptr);
  }
  void run_seconds(double s) {
    for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) world.tick(1.0 / 60.0);
  }
  eng::PrefStore store;
  eng::World world;
};

}  // namespace career_test
