// The operation registry keeps each component type's operations apart, even
// when two types share a short name in different namespaces, and reports such
// a pair as the program starts.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "tests/support/expected_errors.h"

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

// The two doors above are this program's one clash, registered as it started.
const bool kDoorsClash = kb_test::allow_name_clash("Door");

TEST(Operations, TwoTypesWithOneShortNameAreReportedAtStartAndEachCallsItsOwnMembers) {
  ASSERT_TRUE(kDoorsClash);
  const auto& clashes = eng::Operations::name_clashes();
  ASSERT_EQ(clashes.size(), 1u);
  EXPECT_EQ(clashes[0].name, "Door");
  const std::set<std::string> both = {clashes[0].first, clashes[0].second};
  EXPECT_EQ(both, (std::set<std::string>{"kitchen::Door", "yard::Door"}));

  eng::World world;
  auto& slider = world.create("pantry").add<kitchen::Door>();
  auto& hinged = world.create("gate").add<yard::Door>();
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
  EXPECT_EQ(by_name->full_type_name(), clashes[0].first);
  EXPECT_EQ(by_name == &slider.operation_table(), clashes[0].first == "kitchen::Door");
}
