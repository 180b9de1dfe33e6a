/*
 * Gives physics tests a fresh world, helpers that fill it with simple shapes, and a component that
 * records the contact callbacks its object gets. A test places bodies, advances time with run()
 * and then checks transforms or the recorded entries. Gravity is a static engine setting, so it is
 * put back before each test, and a subclass with its own SetUp() must call this one.
 */
#pragma once
// A World with physics for tests: ground, bodies and a recorder of callbacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace test {

// Records every trigger and collision callback of its object.
class ContactLog : public eng::Component {
  KB_COMPONENT(ContactLog)
 public:
  struct Entry {
    std::string what;
    std::string other;
    std::string other_root;
  };
  std::vector<Entry> entries;
  int count(const std::string& what) const {
    int n = 0;
    for (const auto& e : entries) n += e.what == what;
    return n;
  }
  void on_trigger_enter(const eng::Contact& c) override { log("trigger_enter", c); }
  void on_trigger_stay(const eng::Contact& c) override { log("trigger_stay", c); }
  void on_trigger_exit(const eng::Contact& c) override { log("trigger_exit", c); }
  void on_collision_enter(const eng::Contact& c) override { log("collision_enter", c); }
  void on_collision_stay(const eng::Contact& c) override { log("collision_stay", c); }
  void on_collision_exit(const eng::Contact& c) override { log("collision_exit", c); }

 private:
  void log(const char* what, const eng::Contact& c) {
    // Names are copied as text, so an entry stays readable after the other object is destroyed.
    entries.push_back({what, c.other_object ? c.other_object->name() : "?", c.other_root ? c.other_root->name() : "?"});
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  eng::World world;

  void SetUp() override { eng::Physics::gravity = {0, -9.81f, 0}; }

  eng::GameObject& ground() {
    auto& g = world.create("ground");
    g.add<eng::PlaneCollider>();
    return g;
  }
  eng::GameObject& box(const std::string& name, eng::Vec3 at, eng::Vec3 size = {1, 1, 1}, float mass = 1,
                       eng::GameObject* parent = nullptr) {
    auto& o = world.create(name, parent);
    o.transform().set_position(at);
    o.add<eng::BoxCollider>().size = size;
    // A mass of 0 or less adds no Rigidbody, which makes the box static scenery.
    if (mass > 0) o.add<eng::Rigidbody>().set_mass(mass);
    return o;
  }
  eng::GameObject& ball(const std::string& name, eng::Vec3 at, float radius = 0.25f) {
    auto& o = world.create(name);
    o.transform().set_position(at);
    o.add<eng::SphereCollider>().radius = radius;
    o.add<eng::Rigidbody>();
    return o;
  }
  void run(float seconds) {
    // Rounds to the nearest whole step, so 0.1 gives 5; a cast alone could lose a step to float
    // error. Times under 0.01 run nothing.
    int steps = static_cast<int>(seconds / 0.02f + 0.5f);
    for (int i = 0; i < steps; ++i) world.tick(0.02);
  }
};

}  // namespace test
