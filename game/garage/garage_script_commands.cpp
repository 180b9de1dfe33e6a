/*
 * Adds two harness commands that read a car's paint and decal back from its rendered material
 * instead of from the saved profile. Both resolve the target object, match its body material
 * against the catalogue and turn the result into the same short text. The expect command compares
 * that text with the wanted one, and the print command writes it out after the car's name.
 */
#include "game/garage/garage_script_commands.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <optional>
#include <string>

#include "engine/core/object.h"
#include "engine/harness/script.h"
#include "engine/harness/targets.h"
#include "engine/render/mesh_renderer.h"
#include "game/garage/car_appearance.h"
#include "game/garage/garage_catalogue.h"

namespace game {
namespace {

struct Look {
  int car = -1;
  // The search stops at the first paint that matches both the main colour and "_ColOut"; paint 0
  // is left for the fallback below.
  std::optional<int> paint, decal;  // nullopt: none of the catalogue's matches
};

// What the car's body shows, read back against the paints and decals of its roster car.
std::optional<Look> look_of(eng::GameObject& car, std::string& why) {
  Look look;
  look.car = garage::roster_index_of(car.name());
  eng::GameObject* body = car.find("body");
  eng::MeshRenderer* renderer = body ? body->get<eng::MeshRenderer>() : nullptr;
  if (look.car < 0 || !renderer || renderer->materials.empty() || !renderer->materials[0]) {
    why = fmt::format("\"{}\" is no roster car with a body", car.name());
    return std::nullopt;
  }
  const eng::Material& m = *renderer->materials[0];
  for (int c = 1; c < garage::kPaints && !look.paint; ++c) {
    auto slots = garage::paint_slots(look.car, c);
    if (slots && slots->main == m.color() && slots->out == m.get_color("_ColOut")) look.paint = c;
  }
  // The factory paint is tried last and by main colour alone, so a paint that matches on both
  // colours takes precedence over it.
  if (!look.paint && garage::paint_slots(look.car, 0)->main == m.color()) look.paint = 0;
  for (int d : {0, 1, 2, 3, 4, 5, 9, 10, 11}) {
    // The material must have a texture before the comparison, or a missing texture would equal the
    // null of a decal the car does not have.
    if (!look.decal && m.main_texture() && m.main_texture() == garage::decal_texture(look.car, d)) look.decal = d;
  }
  if (!look.decal && !garage::decal_texture(look.car, 0)) look.decal = 0;  // a car without decals
  return look;
}

std::string describe(const Look& look) {
  auto number = [](const std::optional<int>& v) { return v ? std::to_string(*v) : std::string("none"); };
  return fmt::format("paint {} decal {}", number(look.paint), number(look.decal));
}

std::optional<Look> target_look(eng::ScriptContext& ctx, std::string& why) {
  eng::ResolvedTarget target = eng::resolve_target(*ctx.world, ctx.arg(2));
  if (!target.object) {
    why = target.why;
    return std::nullopt;
  }
  return look_of(*target.object, why);
}

eng::ScriptResult expect_look(eng::ScriptContext& ctx) {
  auto paint = eng::parse_number(ctx.arg(4));
  auto decal = eng::parse_number(ctx.arg(6));
  // The target is word 2 and the decal number word 6, so a well-formed command has an arg_count of
  // exactly 6; extra words are refused.
  if (ctx.arg_count() != 6 || ctx.arg(3) != "paint" || ctx.arg(5) != "decal" || !paint || !decal) {
    return eng::script_fail("expect look TARGET paint N decal D", fmt::format("\"{}\"", fmt::join(ctx.words, " ")));
  }
  std::string why;
  auto look = target_look(ctx, why);
  const std::string wanted = fmt::format("paint {} decal {}", *paint, *decal);
  if (!look) return eng::script_fail(wanted, why);
  // Compared as text: an unmatched paint or decal reads "none", which differs from the wanted
  // number and fails the expectation.
  if (describe(*look) != wanted) return eng::script_fail(wanted, describe(*look));
  return {};
}

eng::ScriptResult print_look(eng::ScriptContext& ctx) {
  std::string why;
  auto look = target_look(ctx, why);
  if (!look) return eng::script_fail("a roster car", why);
  ctx.print(fmt::format("{} {}", garage::car_name(look->car), describe(*look)));
  return {};
}

}  // namespace

void add_garage_script_commands() {
  eng::ScriptCommands::add_expect("look", "expect look TARGET paint N decal D", expect_look);
  eng::ScriptCommands::add_print("look", "print look TARGET", print_look);
}

}  // namespace game
