// The race's music plays at the player's music level and gives way a little,
// never all the way, to the engine of the car driven here.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/media/audio_source.h"
#include "engine/prefs/prefs.h"
#include "game/menu/race_music.h"
#include "game/profile/pref_keys.h"

namespace {

TEST(RaceMusic, GivesWayByFourDecibelsAtMostUnderTheEngine) {
  struct Row {
    float engine, db;
  };
  for (Row r : {Row{0, 0}, Row{0.5f, -1.7f}, Row{1, -4}, Row{3, -4}}) {
    const float v = game::RaceMusic::ducked(0.6f, r.engine);
    EXPECT_NEAR(20 * std::log10(v / 0.6f), r.db, 0.1f) << "engine " << r.engine;
  }
}

TEST(RaceMusic, PlaysAtTheStoredMusicLevelWithNoCarDriven) {
  struct Row {
    bool stored;
    float level;
  };
  for (Row r : {Row{false, 0.2f}, Row{true, 0.75f}}) {
    eng::PrefStore store;
    eng::set_current_prefs(&store);
    if (r.stored) store.set_float(pref_keys::music, r.level);
    eng::World world;
    eng::GameObject& o = world.create("race_music");
    auto& music = o.add<eng::AudioSource>();
    music.volume = 1;
    o.add<game::RaceMusic>().music = music;
    for (int i = 0; i < 60; ++i) world.tick(1.0 / 60);
    EXPECT_NEAR(music.volume, r.level, 1e-4f) << (r.stored ? "stored" : "new profile");
    eng::set_current_prefs(nullptr);
  }
}

}  // namespace
