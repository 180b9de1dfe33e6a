// The first-run panel: the driver's name and age, gender and picture, then
// the first car. It is the menu's character panel, shown by the entrance
// while the first drive is not done.
#include <fmt/format.h>

#include "game/art/art.h"
#include "game/scenes/main_menu_parts.h"
#include "game/scenes/main_menu_style.h"
#include "game/scenes/main_menu_widgets.h"

namespace game::main_menu {
namespace {

using namespace menu_style;
using eng::TextAlignment;
using eng::ui::text;

constexpr const char* kGenders[] = {"male", "female", "other"};
constexpr const char* kGenderLabels[] = {"MALE", "FEMALE", "OTHER"};
constexpr void (Helper::*kPictureOps[])(int) = {&Helper::store_icon_male, &Helper::store_icon_female,
                                                &Helper::store_icon_other};
constexpr void (Helper::*kGlowOps[])() = {&Helper::selected_btn_glow_male, &Helper::selected_btn_glow_female,
                                          &Helper::selected_btn_glow_other};

eng::InputField& field(eng::GameObject& parent, const std::string& name, const std::string& placeholder, eng::Vec2 at,
                       eng::Vec2 size) {
  eng::Image& box = panel(parent, name, Anchors::center(), at, size, rgb(12, 14, 22), 20);
  eng::InputField& f = box.game_object().add<eng::InputField>();
  eng::Text& shown =
      text(box.game_object(), "text", "", Anchors::stretch(), {}, {}, 44, TextAlignment::middle_center, kText);
  FieldText& look = box.game_object().add<FieldText>();
  look.field = &f;
  look.shown = &shown;
  look.placeholder = placeholder;
  return f;
}

std::shared_ptr<eng::Sprite> driver(int gender, int n) {
  auto t = art::texture(fmt::format("driver/{}/{}", kGenders[gender], n));
  return t ? eng::Sprite::whole(t) : nullptr;
}

// Six pictures of one gender, three by two, with their highlight frame.
eng::GameObject& picture_grid(Parts& p, eng::GameObject& form, int gender) {
  eng::GameObject& grid =
      eng::ui::rect(form, fmt::format("pictures_{}", kGenders[gender]), Anchors::center(), {380, -10}, {600, 400});
  auto& set = gender == 0 ? p.helper.males : gender == 1 ? p.helper.females : p.helper.others;
  for (int n = 0; n < kDriverPictures; ++n) {
    const eng::Vec2 at{-200 + 200 * static_cast<float>(n % 3), 100 - 200 * static_cast<float>(n / 3)};
    set[static_cast<std::size_t>(n)] = driver(gender, n);
    eng::Button& b = eng::ui::button(grid, fmt::format("picture_{}", n), "", Anchors::center(), at, {176, 176}, kGrey);
    if (auto sprite = set[static_cast<std::size_t>(n)]) {
      b.game_object().get<eng::Image>()->sprite = sprite;
      b.game_object().get<eng::Image>()->color = eng::Color::white();
    }
    // A picture belongs to its gender, even when no gender button was pressed.
    eng::ui::bind(b, p.helper, &Helper::store_character_gender, std::string(kGenders[gender]));
    eng::ui::bind(b, p.helper, kPictureOps[gender], n);
    eng::ui::bind(b, p.helper, kGlowOps[gender]);
  }
  eng::Image& glow = panel(grid, "glow", Anchors::center(), {}, {190, 190}, rgb(255, 200, 40, 0.45f), 20);
  glow.raycast_target = false;
  glow.game_object().set_active(false);
  eng::Ref<eng::GameObject>& frame = gender == 0   ? p.helper.glow_btn_male
                                     : gender == 1 ? p.helper.glow_btn_female
                                                   : p.helper.glow_btn_others;
  frame = &glow.game_object();
  grid.set_active(gender == 0);
  return grid;
}

eng::GameObject& build_form(Parts& p, eng::GameObject& card, FirstRunPanel& panel_switch) {
  eng::GameObject& form = eng::ui::rect(card, "profile", Anchors::stretch(), {}, {});
  text(form, "title", "CREATE YOUR DRIVER", Anchors::center(), {0, 330}, {1200, 100}, 72, TextAlignment::middle_center,
       kText);
  text(form, "name_label", "NAME", Anchors::center(), {-560, 200}, {400, 50}, 34, TextAlignment::middle_left, kSubtle);
  eng::InputField& name = field(form, "name_field", "TAP TO TYPE", {-390, 140}, {740, 96});
  name.character_limit = kNameLimit;
  eng::ui::bind(name, p.helper, &Helper::store_text);
  p.helper.avatar_name_input = &name;
  text(form, "age_label", "AGE", Anchors::center(), {-560, 50}, {400, 50}, 34, TextAlignment::middle_left, kSubtle);
  eng::InputField& age = field(form, "age_field", "AGE", {-640, -10}, {240, 96});
  age.content_type = eng::ContentType::integer_number;
  age.character_limit = 3;
  eng::ui::bind(age, p.helper, &Helper::store_age);
  p.helper._avatar_age_input = &age;
  text(form, "gender_label", "GENDER", Anchors::center(), {-560, -100}, {400, 50}, 34, TextAlignment::middle_left,
       kSubtle);
  GenderGrids& grids = form.add<GenderGrids>();
  ChoiceHighlight& lit = form.add<ChoiceHighlight>();
  lit.on = kOrange;
  lit.off = kGrey;
  for (int g = 0; g < 3; ++g) {
    eng::Button& b = big_button(form, fmt::format("gender_{}", kGenders[g]), kGenderLabels[g], Anchors::center(),
                                {-630 + 240 * static_cast<float>(g), -170}, {220, 90}, kGrey, 34);
    eng::ui::bind(b, p.helper, &Helper::store_character_gender, std::string(kGenders[g]));
    eng::ui::bind(b, grids, &GenderGrids::show, g);
    eng::ui::bind(b, lit, &ChoiceHighlight::select, g);
    lit.choices.push_back(b.game_object().get<eng::Image>());
  }
  text(form, "pictures_label", "PICTURE", Anchors::center(), {380, 240}, {600, 50}, 34, TextAlignment::middle_center,
       kSubtle);
  for (int g = 0; g < 3; ++g) grids.grids.push_back(&picture_grid(p, form, g));
  eng::Button& next =
      big_button(form, "continue_btn", "CONTINUE", Anchors::center(), {0, -340}, {480, 120}, kGreen, 52);
  eng::ui::bind(next, p.helper, &Helper::first_time_prefs);
  eng::ui::bind(next, panel_switch, &FirstRunPanel::refresh);
  next.game_object().set_active(false);
  p.helper.next_to_load_guest_btn = &next.game_object();
  return form;
}

eng::GameObject& build_first_drive(Parts& p, eng::GameObject& card, FirstRunPanel& panel_switch) {
  eng::GameObject& step = eng::ui::rect(card, "first_drive", Anchors::stretch(), {}, {});
  panel_switch.welcome =
      &text(step, "welcome", "", Anchors::center(), {0, 220}, {1400, 110}, 80, TextAlignment::middle_center, kText);
  text(step, "line1", "Your first car is waiting on the stand.", Anchors::center(), {0, 60}, {1400, 60}, 44,
       TextAlignment::middle_center, kSubtle);
  text(step, "line2", "Take the keys and 500 to spend: the career, parking and free drive are open.", Anchors::center(),
       {0, -20}, {1500, 60}, 36, TextAlignment::middle_center, kSubtle);
  FirstCarHandover& handover = step.add<FirstCarHandover>();
  eng::Button& go =
      big_button(step, "take_keys_btn", "TAKE THE KEYS", Anchors::center(), {0, -200}, {560, 130}, kOrange, 52);
  eng::ui::bind(go, handover, &FirstCarHandover::skip_tutorial);
  step.set_active(false);
  return step;
}

}  // namespace

eng::GameObject& build_first_run(Parts& p) {
  eng::Image& veil =
      eng::ui::image(p.canvas, "character_tutorial_panel", Anchors::stretch(), {}, {}, rgb(6, 8, 12, 0.82f));
  eng::GameObject& root = veil.game_object();
  p.menu.character_tutorial_panel = &root;
  eng::GameObject& card = panel(root, "card", Anchors::center(), {0, 0}, {1760, 960}).game_object();
  FirstRunPanel& panel_switch = root.add<FirstRunPanel>();
  panel_switch.profile_form = &build_form(p, card, panel_switch);
  panel_switch.first_drive = &build_first_drive(p, card, panel_switch);
  root.set_active(false);
  return root;
}

}  // namespace game::main_menu
