// The operation registry keeps each component type's operations apart, even
// when two types share a short name in different namespaces.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "tests/media/log_watch.h"

namespace kitchen {
// A door that opens by sliding.
class Door : public eng::Component {
  KB_COMPONENT(Door)
 public:
  static void register_operations(eng::OperationTable& ops) { ops.add("open", &Door::slide); }
  void slide() { slid = true; }
  bool slid = false;
};
}  // namespace kitchen

namespace yard {
// Another door, opening on hinges; its member data differ from the kitchen's.
class Door : public eng::Component {
  KB_COMPONENT(Door)
 public:
  static void register_operations(eng::OperationTable& ops) { ops.add("open", &Door::swing); }
  void swing() { angle += 90; }
  std::string hinge = "left";
  int angle = 0;
};
}  // namespace yard

TEST(Operations, TwoTypesWithOneShortNameEachCallTheirOwnMembers) {
  LogWatch watch;
  eng::World world;
  auto& slider = world.create("pantry").add<kitchen::Door>();
  auto& hinged = world.create("gate").add<yard::Door>();

  ASSERT_EQ(watch.errors().size(), 1u) << watch.all_errors();
  EXPECT_NE(watch.errors()[0].find("kitchen::Door"), std::string::npos) << watch.errors()[0];
  EXPECT_NE(watch.errors()[0].find("yard::Door"), std::string::npos) << watch.errors()[0];

  EXPECT_TRUE(eng::Operations::call(slider, "open"));
  EXPECT_TRUE(slider.slid);
  EXPECT_EQ(hinged.angle, 0);
  EXPECT_TRUE(eng::Operations::call(hinged, "open"));
  EXPECT_EQ(hinged.angle, 90);

  slider.slid = false;
  slider.invoke(&kitchen::Door::slide, 0);
  hinged.invoke(&yard::Door::swing, 0);
  world.tick(1.0 / 60);
  EXPECT_TRUE(slider.slid);
  EXPECT_EQ(hinged.angle, 180);

  // By name, the short name reaches the first type only.
  const eng::OperationTable* by_name = eng::Operations::find_table("Door");
  ASSERT_NE(by_name, nullptr);
  EXPECT_EQ(by_name, &slider.operation_table());
  EXPECT_NE(by_name, &hinged.operation_table());
}
