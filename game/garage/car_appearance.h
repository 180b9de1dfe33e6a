#pragma once
// The look of the roster cars: paints and decals on each car's one body
// material. The material is shared by every copy of the car (the garage's and
// the one driven later in the run), so a look set here shows on all of them.
//
// Paint c (0..17) sets three colour slots of the body material: the main
// colour, "_ColOut" and "_ColIn".
//   0        the car's factory colour, factory, white
//   1..11    the solid paint p:    p, p, white
//   12..17   two-tone k = c - 11:  twotonemain k, innercolor k, outercolor k
// (the colours are the art's garage palette). Any other c changes nothing.
// The stored look is put back with the same slots as the shop shows them, so
// a car looks the same after a restart as when it left the shop.
//
// Decal d replaces the body material's main texture: 0 the bare body, 1..5
// the car's regular set and 9..11 its Halloween set. Only roster cars 1 to 5
// carry decal sets; any other car or index changes nothing.
//
// The stored look is one car name ("gariname", the template's object name),
// one paint ("gariclor") and one decal ("garidecal"). The restore puts the
// paint and the decal on the car the name names, whichever car is on display;
// an unknown name, or a paint or decal out of range, restores nothing.
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/math.h"
#include "engine/media/material.h"
#include "engine/media/texture.h"

namespace game::garage {

// The template name of roster car i ("" out of range) and the roster index of a
// name (-1 for a name that is no roster car).
std::string_view car_name(int car_index);
int roster_index_of(std::string_view name);

// The shared body material of roster car i; nullptr out of range.
std::shared_ptr<eng::Material> body_material(int car_index);

struct PaintSlots {
  eng::Color main, out, in;
};
std::optional<PaintSlots> paint_slots(int car_index, int paint);
// Sets paint `paint` on car i's body material; false (and nothing changed) for
// a paint or car out of range.
bool apply_paint(int car_index, int paint);

// The texture decal d puts on car i: the blank texture for 0, the car's own
// picture for 1..5 and 9..11; nullptr when the car has none for d.
std::shared_ptr<eng::Texture> decal_texture(int car_index, int decal);
bool apply_decal(int car_index, int decal);

// The stored look, from the current profile. Each returns the roster index it
// changed, or nullopt when it restored nothing.
std::optional<int> restore_paint();
std::optional<int> restore_decal();

// Records `car_index` as the car last customised ("gariname").
void record_car(int car_index);

// Car i as the records leave it: factory paint and bare body, then the stored
// look if it names car i. Drops a preview nobody paid for.
void settle_look(int car_index);
// Factory paint and bare body on every roster car (a new process starts so).
void reset_all_looks();

}  // namespace game::garage
