#include "game/session/build_index.h"

#include "engine/core/log.h"
#include "engine/media/audio_listener.h"
#include "engine/media/audio_source.h"

namespace game {

bool load_scene(eng::World& world, BuildIndex scene) { return world.load_scene(index_of(scene)); }

std::shared_ptr<const eng::AsyncLoad> load_scene_async(eng::World& world, BuildIndex scene) {
  return world.load_scene_async(index_of(scene));
}

namespace {

// A scene whose sounds nobody hears is a fault of the scene, not a quiet one:
// the mixer plays nothing without a listener.
void check_scene_has_ears(const eng::World& world, BuildIndex scene) {
  if (world.find_all<eng::AudioSource>(true).empty() || !world.find_all<eng::AudioListener>(true).empty()) return;
  eng::log::error("scene {} was built with sound sources but no audio listener: it would play silence",
                  index_of(scene));
}

}  // namespace

void set_scene(eng::World& world, BuildIndex scene, eng::SceneBuilder builder) {
  world.set_scene(index_of(scene), [scene, build = std::move(builder)](eng::World& w) {
    build(w);
    check_scene_has_ears(w, scene);
  });
}

bool is_active_scene(const eng::World& world, BuildIndex scene) {
  return world.active_scene_build_index() == index_of(scene);
}

}  // namespace game
