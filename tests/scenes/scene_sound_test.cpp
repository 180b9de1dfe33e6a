// DIAG
#include <cstdio>

#include "engine/input/input.h"
#include "engine/media/audio_listener.h"
#include "engine/prefs/prefs.h"
#include "game/profile/pref_keys.h"
#include "game/scenes/build_index.h"
#include "game/online/room_link.h"
#include "game/online/player_data.h"
#include "tests/online/fake_room.h"
#include "tests/scenes/scene_recorder.h"
#include "tests/scenes/scene_world.h"

namespace {

using game::BuildIndex;
using game::SessionState;

class SceneSound : public test::SceneWorld {
 protected:
  test::SceneRecorder rec;
  ~SceneSound() override {
    game::online::set_room_client(nullptr);
    eng::Input::instance().reset();
  }
  void report(const char* name) {
    auto l = rec.loudness();
    std::printf("SCENE %-14s LUFS %7.1f  mom %7.1f  peak %6.1f dBFS  L %.3g R %.3g listener %d\n", name,
                l.integrated_lufs, l.momentary_max_lufs, l.peak_dbfs(), rec.energy(0), rec.energy(1),
                eng::AudioListener::any_listening(world));
  }
};

TEST_F(SceneSound, Diag) {
  struct Row { const char* name; BuildIndex scene; int level; bool ai; };
  for (Row r : {Row{"splash", BuildIndex::splash, 0, false}, Row{"menu", BuildIndex::main_menu, 0, false},
                Row{"lobby", BuildIndex::online_lobby, 0, false}, Row{"career1", BuildIndex::ai_race, 1, false},
                Row{"career2", BuildIndex::ai_race, 2, false}, Row{"standin", BuildIndex::ai_race, 1, true},
                Row{"result6", BuildIndex::ai_result, 0, false}, Row{"result7", BuildIndex::online_result, 0, false},
                Row{"free", BuildIndex::playground, 0, false}, Row{"parking", BuildIndex::parking_1, 0, false}, Row{"online", BuildIndex::online_race, 0, false}, Row{"demo", BuildIndex::online_race, -1, false}}) {
    store.set_int(pref_keys::racedemo, r.level == -1 ? 0 : 1);
    if (r.scene == BuildIndex::online_race) game::online::set_room_client(std::make_unique<test::FakeRoom>(0));
    SessionState::reset_for_tests();
    SessionState::isofflinemode = !r.ai && r.level > 0;
    SessionState::isaimode = r.ai;
    SessionState::ai_level_no = r.level;
    SessionState::level_num = 1;
    world.load_scene_now(game::index_of(r.scene));
    rec.clear();
    eng::Input::instance().set_axis("Vertical", 0);
    rec.run(world, 6);
    eng::Input::instance().set_axis("Vertical", 1);
    rec.run(world, 6);
    eng::Input::instance().set_axis("Vertical", 0);
    report(r.name);
  }
}

}  // namespace
