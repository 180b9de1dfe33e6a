// The window's focus, reported as a phone reports an app leaving and coming
// back: the Application records it and every awake component hears it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "platform/focus.h"
#include "standin_fixture.h"

namespace {

class FocusListener : public eng::Component {
  KB_COMPONENT(FocusListener)
 public:
  void on_application_focus(bool focus) override { changes.push_back(focus); }
  std::vector<bool> changes;
};

using standin_test::StandinWorld;

TEST_F(StandinWorld, FocusReachesTheApplicationAndEveryAwakeComponent) {
  auto& listener = world.create("listener").add<FocusListener>();
  frame();
  platform::report_application_focus(false);
  EXPECT_FALSE(application.has_focus());
  platform::report_application_focus(true);
  EXPECT_TRUE(application.has_focus());
  EXPECT_EQ(listener.changes, (std::vector<bool>{false, true}));
}

}  // namespace
