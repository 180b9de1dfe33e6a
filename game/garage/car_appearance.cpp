/*
 * Turns car indices and stored choices into changes on the shared body materials. An index leads
 * to a template name, the name to an art spec, and the spec's key to the names of the material and
 * decal textures, so a car that fails an early lookup is left unchanged. Restoring starts from the
 * stored name instead, finds its index and then uses the same apply functions as a fresh choice.
 */
#include "game/garage/car_appearance.h"

#include <string>

#include "engine/prefs/prefs.h"
#include "game/art/art.h"
#include "game/garage/car_templates.h"
#include "game/garage/garage_catalogue.h"
#include "game/profile/pref_keys.h"

namespace game::garage {

namespace {

const art::CarSpec* look_of(int car_index) {
  std::string_view name = car_name(car_index);
  return name.empty() ? nullptr : art::find_car_spec(name);
}

}  // namespace

std::string_view car_name(int car_index) {
  if (car_index < 0 || car_index >= kRosterSize) return {};
  return car_templates()[static_cast<std::size_t>(car_index)].name;
}

int roster_index_of(std::string_view name) {
  if (name.empty()) return -1;
  for (int i = 0; i < kRosterSize; ++i) {
    if (car_templates()[static_cast<std::size_t>(i)].name == name) return i;
  }
  return -1;
}

std::shared_ptr<eng::Material> body_material(int car_index) {
  const art::CarSpec* look = look_of(car_index);
  if (!look) return nullptr;
  art::build_art();
  return art::material("car_body/" + std::string(look->key));
}

std::optional<PaintSlots> paint_slots(int car_index, int paint) {
  const art::CarSpec* look = look_of(car_index);
  const auto& palette = art::paint_palette();
  // The paint must fit both the palette's real length and kPaints, so a shorter palette is not
  // read past its end.
  if (!look || paint < 0 || paint >= static_cast<int>(palette.size()) || paint >= kPaints) return std::nullopt;
  // Paint 0 takes its main and outer colours from the car's own spec; only the inner one comes
  // from palette entry 0.
  if (paint == 0) return PaintSlots{look->factory, look->factory, palette[0].in};
  const art::Paint& p = palette[static_cast<std::size_t>(paint)];
  return PaintSlots{p.main, p.out, p.in};
}

bool apply_paint(int car_index, int paint) {
  // Both lookups finish before the first colour is set, so a failure cannot leave the material
  // half painted.
  auto slots = paint_slots(car_index, paint);
  auto material = body_material(car_index);
  if (!slots || !material) return false;
  material->set_color(slots->main);
  material->set_color("_ColOut", slots->out);
  material->set_color("_ColIn", slots->in);
  return true;
}

std::shared_ptr<eng::Texture> decal_texture(int car_index, int decal) {
  const art::CarSpec* look = look_of(car_index);
  if (!look || !look->carries_decals) return nullptr;
  art::build_art();
  if (decal == 0) return art::texture("decal/blank");
  const bool regular = decal >= 1 && decal <= kRegularDecals;
  const bool halloween = decal >= 9 && decal <= 11;
  // Numbers between the two sets, such as 7, belong to neither and give no texture.
  if (!regular && !halloween) return nullptr;
  return art::texture("decal/" + std::string(look->key) + "/" + std::to_string(decal));
}

bool apply_decal(int car_index, int decal) {
  auto texture = decal_texture(car_index, decal);
  auto material = body_material(car_index);
  if (!texture || !material) return false;
  material->set_main_texture(std::move(texture));
  return true;
}

std::optional<int> restore_paint() {
  const int car = roster_index_of(eng::prefs().get_string(pref_keys::gariname));
  if (car < 0) return std::nullopt;
  if (!apply_paint(car, eng::prefs().get_int(pref_keys::gariclor))) return std::nullopt;
  return car;
}

std::optional<int> restore_decal() {
  const int car = roster_index_of(eng::prefs().get_string(pref_keys::gariname));
  if (car < 0) return std::nullopt;
  if (!apply_decal(car, eng::prefs().get_int(pref_keys::garidecal))) return std::nullopt;
  return car;
}

void record_car(int car_index) {
  std::string_view name = car_name(car_index);
  if (!name.empty()) eng::prefs().set_string(pref_keys::gariname, name);
}

namespace {

void factory_look(int car_index) {
  apply_paint(car_index, 0);
  // The blank texture is set directly because apply_decal() refuses cars that carry no decals,
  // even for decal 0. body_material() has already built the art by this point.
  if (auto material = body_material(car_index)) material->set_main_texture(art::texture("decal/blank"));
}

}  // namespace

void settle_look(int car_index) {
  // The factory look goes on first because either restore may change nothing: a valid stored paint
  // with an unusable decal then ends as that paint on a bare body.
  factory_look(car_index);
  if (roster_index_of(eng::prefs().get_string(pref_keys::gariname)) != car_index) return;
  restore_paint();
  restore_decal();
}

void reset_all_looks() {
  for (int i = 0; i < kRosterSize; ++i) factory_look(i);
}

}  // namespace game::garage
