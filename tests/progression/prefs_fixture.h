#pragma once
// A fresh in-memory preference store made current for each test.
#include <gtest/gtest.h>

#include "engine/prefs/prefs.h"

namespace progression_test {

class FreshProfile : public ::testing::Test {
 protected:
  FreshProfile() { eng::set_current_prefs(&store); }
  ~FreshProfile() override { eng::set_current_prefs(nullptr); }
  eng::PrefStore store;
};

}  // namespace progression_test
