// Finding components by type and the per-frame passes, which the World keeps
// in lists per type and per callback instead of scanning every component.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "recorder.h"
#include "tests/media/log_watch.h"

using eng::GameObject;
using eng::World;
using test::Journal;
using test::Recorder;

namespace {

constexpr double kStep = 0.02;  // one fixed step per frame

// A family: queries for the base find every member, in creation order.
class Light : public eng::Component {
  KB_COMPONENT_BASE(Light)
 public:
  explicit Light(std::string label = {}) : label(std::move(label)) {}
  std::string label;
};
class SpotLight : public Light {
  KB_COMPONENT(SpotLight)
 public:
  using Light::Light;
};
class PointLight : public Light {
  KB_COMPONENT(PointLight)
 public:
  using Light::Light;
};
class Prop : public eng::Component {
  KB_COMPONENT(Prop)
};

std::vector<std::string> labels(const std::vector<Light*>& lights) {
  std::vector<std::string> out;
  out.reserve(lights.size());
  for (const Light* l : lights) out.push_back(l->label);
  return out;
}

struct Queries : ::testing::Test {
  World world;
};

}  // namespace

TEST_F(Queries, FindAllReturnsEveryTypeDerivedFromTheQueryInCreationOrder) {
  world.create("a").add<SpotLight>("spot 1");
  world.create("prop").add<Prop>();
  GameObject& b = world.create("b");
  b.add<PointLight>("point 1");
  b.add<SpotLight>("spot 2");
  world.create("c").add<PointLight>("point 2");

  EXPECT_EQ(labels(world.find_all<Light>()), (std::vector<std::string>{"spot 1", "point 1", "spot 2", "point 2"}));
  EXPECT_EQ(world.find_all<SpotLight>().size(), 2u);
  EXPECT_EQ(world.find_first<Light>()->label, "spot 1");
  EXPECT_EQ(world.find_first<PointLight>()->label, "point 1");
  EXPECT_EQ(world.find_all<Prop>().size(), 1u);
  EXPECT_EQ(world.find_first<Recorder>(), nullptr);
}

TEST_F(Queries, DestroyedAndInactiveComponentsLeaveTheResults) {
  GameObject& a = world.create("a");
  SpotLight& doomed = a.add<SpotLight>("doomed");
  a.add<SpotLight>("kept");
  GameObject& car = world.create("car");
  car.add<PointLight>("car lamp");
  GameObject& shelf = world.create("shelf");
  shelf.add<PointLight>("shelved");
  shelf.set_active(false);

  world.destroy(doomed);  // gone from queries at once, freed at the end of the frame
  world.destroy(car);
  EXPECT_EQ(labels(world.find_all<Light>()), (std::vector<std::string>{"kept"}));
  world.tick(kStep);
  EXPECT_EQ(labels(world.find_all<Light>()), (std::vector<std::string>{"kept"}));
  EXPECT_EQ(labels(world.find_all<Light>(true)), (std::vector<std::string>{"kept", "shelved"}));
  EXPECT_EQ(world.find_first<PointLight>(), nullptr);
  EXPECT_EQ(world.find_first<PointLight>(true)->label, "shelved");

  // A type whose every component went, then comes back.
  world.destroy(shelf);
  world.tick(kStep);
  EXPECT_TRUE(world.find_all<PointLight>(true).empty());
  world.create("d").add<PointLight>("again");
  EXPECT_EQ(labels(world.find_all<Light>()), (std::vector<std::string>{"kept", "again"}));
}

TEST_F(Queries, ATypeFirstSeenAfterAQueryIsFoundToo) {
  world.create("a").add<SpotLight>("spot");
  EXPECT_EQ(world.find_all<Light>().size(), 1u);
  world.create("b").add<PointLight>("point");
  EXPECT_EQ(labels(world.find_all<Light>()), (std::vector<std::string>{"spot", "point"}));
}

namespace {

// Overrides update() without declaring itself: it inherits Recorder's name,
// and the frame loop must still call its own callbacks.
class QuietRecorder : public Recorder {
 public:
  using Recorder::Recorder;

 protected:
  void update() override { Recorder::update(); }
};

// Declares itself but inherits its callbacks from its base.
class LoggedRecorder : public Recorder {
  KB_COMPONENT(LoggedRecorder)
 public:
  using Recorder::Recorder;
};

// Counts its passes and may destroy or add others from inside one.
class Stepper : public eng::Component {
  KB_COMPONENT(Stepper)
 public:
  explicit Stepper(Journal& journal, std::string label) : journal_(&journal), label_(std::move(label)) {}
  eng::Ref<eng::Component> victim;
  bool spawn = false;

 protected:
  void update() override {
    journal_->push_back(label_ + ":update");
    if (eng::Component* v = victim.get()) world().destroy(*v);
    if (spawn) {
      spawn = false;
      world().create("spawned").add<Stepper>(*journal_, "spawned");
    }
  }

 private:
  Journal* journal_;
  std::string label_;
};

}  // namespace

TEST_F(Queries, EachPassCallsTheComponentsThatOverrideItInCreationOrder) {
  Journal journal;
  GameObject& o = world.create("o");
  o.add<Recorder>(journal, "plain").log_updates = true;
  o.add<Prop>();
  o.add<QuietRecorder>(journal, "quiet").log_updates = true;
  o.add<LoggedRecorder>(journal, "logged").log_updates = true;
  world.tick(kStep);
  journal.clear();
  world.tick(kStep);
  EXPECT_EQ(journal, (Journal{"plain:fixed", "quiet:fixed", "logged:fixed", "plain:update", "quiet:update",
                              "logged:update", "plain:late", "quiet:late", "logged:late"}));
}

TEST_F(Queries, APassSkipsWhatItsCallbacksDestroyAndLeavesWhatTheyAddToTheNextFrame) {
  Journal journal;
  Stepper& first = world.create("first").add<Stepper>(journal, "first");
  Stepper& second = world.create("second").add<Stepper>(journal, "second");
  world.tick(kStep);
  journal.clear();
  first.victim = eng::Ref<eng::Component>(&second);
  first.spawn = true;
  world.tick(kStep);
  EXPECT_EQ(journal, (Journal{"first:update"}));
  journal.clear();
  first.victim = {};
  world.tick(kStep);  // the spawned one starts, then updates
  EXPECT_EQ(journal, (Journal{"first:update", "spawned:update"}));
  EXPECT_EQ(world.find_all<Stepper>().size(), 2u);
}

// A builder reaching a part it made: present parts come back as they are; a
// missing one is one error naming the whole path, and an inactive stand-in
// (carrying the component asked for) lets the build go on.
TEST_F(Queries, ARequiredPartThatIsMissingIsAnErrorNamingItsPathNotACrash) {
  GameObject& shop = world.create("shop", &world.create("Canvas"));
  GameObject& buy = world.create("buy", &shop);
  Prop& tag = world.create("tag", &buy).add<Prop>();
  {
    LogWatch quiet;
    EXPECT_EQ(&shop.find_required("buy"), &buy);
    EXPECT_EQ(&shop.find_required<Prop>("buy/tag"), &tag);
    EXPECT_EQ(&world.find_required("Canvas/shop"), &shop);
    EXPECT_TRUE(quiet.errors().empty()) << quiet.all_errors();
  }
  LogWatch watch;
  GameObject& price = shop.find_required("buy/price");
  SpotLight& lamp = shop.find_required<SpotLight>("buy/tag");
  GameObject& sign = world.find_required("Canvas/sign");
  const std::vector<std::string> expected = {"\"Canvas/shop/buy/price\" is missing",
                                             "\"Canvas/shop/buy/tag\" has no SpotLight", "\"Canvas/sign\" is missing"};
  ASSERT_EQ(watch.errors().size(), expected.size()) << watch.all_errors();
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NE(watch.errors()[i].find(expected[i]), std::string::npos) << watch.errors()[i];
  }
  for (const GameObject* stand_in : {&price, &lamp.game_object(), &sign}) {
    EXPECT_FALSE(stand_in->active_in_hierarchy()) << stand_in->path();
  }
  EXPECT_EQ(price.name(), "price");
  EXPECT_EQ(buy.find("tag")->get<SpotLight>(), nullptr) << "the real part is left as it was";
}
