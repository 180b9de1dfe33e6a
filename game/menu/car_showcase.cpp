/*
 * Puts a copy of one car template on its spot and later picks the scene to load, both from the
 * shared car_to_show. car_to_show_func checks the index, makes the copy, has make_display_car lock
 * and silence it, then sets the badge. where_to_go reads car_to_show afresh, so a change after the
 * copy is made alters the destination but not the car on show.
 */
#include "game/menu/car_showcase.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/vehicle/car_controller.h"
#include "engine/vehicle/player_car_input.h"
#include "game/effects/easy_suspension.h"
#include "game/session/build_index.h"

namespace game {

void videoalert::register_operations(eng::OperationTable& ops) {
  ops.add("car_to_show_func", &videoalert::car_to_show_func);
  ops.add("where_to_go", &videoalert::where_to_go);
}

void videoalert::car_to_show_func() {
  const auto n = static_cast<std::size_t>(car_to_show);
  // The sign is tested as well as n because -1 converted to size_t becomes a huge index. With 5
  // cars and 3 spots, index 3 leaves spot null and ends at the warning.
  eng::GameObject* spot = car_to_show >= 0 && n < car_pos.size() ? car_pos[n].get() : nullptr;
  if (car_to_show < 0 || n >= cars.size() || !spot) {
    eng::log::warning("car showcase {}: no car or spot {} ({} cars, {} spots)", game_object().path(), car_to_show,
                      cars.size(), car_pos.size());
    return;
  }
  shown_ = world().instantiate(cars[n], spot->transform().position(), spot->transform().rotation());
  if (eng::GameObject* car = shown_.get()) make_display_car(*car);
  // Car 0 leaves the badge's text and picture as the scene set them.
  if (car_to_show != 0) {
    if (eng::Text* t = icon_text.get()) t->set_text("GARAGE");
    if (eng::Image* i = icon.get()) i->sprite = garage;
  }
}

void videoalert::make_display_car(eng::GameObject& car) {
  car.set_tag(kShowcaseTag);
  // A car on show stands on its spot: no key, pad or touch control reaches it.
  if (auto* input = car.get<eng::PlayerCarInput>()) input->set_enabled(false);
  if (auto* c = car.get<eng::CarController>()) {
    c->can_control = false;
    c->idle_engine_sound_volume = c->min_engine_sound_volume = c->max_engine_sound_volume = 0;
  }
  car.add<EasySuspension>();
}

void videoalert::where_to_go() {
  load_scene(world(), car_to_show == 0 ? BuildIndex::ai_race : BuildIndex::online_lobby);
}

}  // namespace game
