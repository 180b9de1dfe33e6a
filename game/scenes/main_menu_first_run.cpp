// The first-run panel: the driver's name and age, gender and picture, then
// the guided first drive's dialogue. It is the menu's character panel, shown by the entrance
// while the first drive is not done.
#include <fmt/format.h>

#include "game/art/art.h"
#include "game/scenes/main_menu_parts.h"
#include "game/scenes/main_menu_style.h"
#include "game/scenes/main_menu_widgets.h"
#include "game/tutorial/tutorialwork.h"

namespace game::main_menu {
namespace {

using namespace menu_style;
using eng::TextAlignment;
using eng::ui::text;

// The gender number runs through the whole form as an index: 0 is male, 1 female, 2 other.
// kGenders, kGenderLabels, kPictureOps and kGlowOps are parallel, so a reorder has to touch all
// four. These strings also name the texture folders and form objects, and are what
// store_character_gender receives.
constexpr const char* kGenders[] = {"male", "female", "other"};
constexpr const char* kGenderLabels[] = {"MALE", "FEMALE", "OTHER"};
constexpr void (Helper::*kPictureOps[])(int) = {&Helper::store_icon_male, &Helper::store_icon_female,
                                                &Helper::store_icon_other};
constexpr void (Helper::*kGlowOps[])() = {&Helper::selected_btn_glow_male, &Helper::selected_btn_glow_female,
                                          &Helper::selected_btn_glow_other};

// The box, the typed value and the visible text are separate pieces: the InputField sits on the
// box's own object, the Text is its child, and FieldText is given pointers to both. The field is
// returned so that the caller can add limits and bind its handler.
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

// driver(1, 2) loads "driver/female/2". The result is null when no texture comes back, so a caller
// that needs a picture has to check it, as picture_grid does.
std::shared_ptr<eng::Sprite> driver(int gender, int n) {
  auto t = art::texture(fmt::format("driver/{}/{}", kGenders[gender], n));
  return t ? eng::Sprite::whole(t) : nullptr;
}

// Six pictures of one gender, three by two, with their highlight frame.
eng::GameObject& picture_grid(Parts& p, eng::GameObject& form, int gender) {
  eng::GameObject& grid =
      eng::ui::rect(form, fmt::format("pictures_{}", kGenders[gender]), Anchors::center(), {380, -10}, {600, 400});
  // A reference into Helper, not a copy, so the sprites stored in the loop below land directly in
  // the helper's own set for this gender.
  auto& set = gender == 0 ? p.helper.males : gender == 1 ? p.helper.females : p.helper.others;
  for (int n = 0; n < kDriverPictures; ++n) {
    // Column is n % 3 and row is n / 3. Picture 0 sits at {-200, 100}, and picture 4 is column 1,
    // row 1, at {0, -100}.
    const eng::Vec2 at{-200 + 200 * static_cast<float>(n % 3), 100 - 200 * static_cast<float>(n / 3)};
    set[static_cast<std::size_t>(n)] = driver(gender, n);
    eng::Button& b = eng::ui::button(grid, fmt::format("picture_{}", n), "", Anchors::center(), at, {176, 176}, kGrey);
    // Without a sprite the button keeps its grey square and still gets its three click handlers.
    // With one, white replaces the grey the button was built with.
    if (auto sprite = set[static_cast<std::size_t>(n)]) {
      b.game_object().get<eng::Image>()->sprite = sprite;
      b.game_object().get<eng::Image>()->color = eng::Color::white();
    }
    // A picture belongs to its gender, even when no gender button was pressed.
    eng::ui::bind(b, p.helper, &Helper::store_character_gender, std::string(kGenders[gender]));
    // The picture number n goes to the store function for this gender, so picture 3 of the female
    // grid calls store_icon_female(3). The glow handler bound next takes no number.
    eng::ui::bind(b, p.helper, kPictureOps[gender], n);
    eng::ui::bind(b, p.helper, kGlowOps[gender]);
  }
  // One frame serves the whole grid. At 190 against the button's 176 it stands out 7 units on each
  // side, and it takes no raycasts so that it does not catch a press meant for the picture under
  // it.
  eng::Image& glow = panel(grid, "glow", Anchors::center(), {}, {190, 190}, rgb(255, 200, 40, 0.45f), 20);
  glow.raycast_target = false;
  glow.game_object().set_active(false);
  // The conditional picks one of three Refs in Helper and binds to it by reference, so the
  // assignment below sets the helper's own member. With a plain copy here the helper would never
  // receive the frame.
  eng::Ref<eng::GameObject>& frame = gender == 0   ? p.helper.glow_btn_male
                                     : gender == 1 ? p.helper.glow_btn_female
                                                   : p.helper.glow_btn_others;
  frame = &glow.game_object();
  // The three grids share one position, so only the male grid starts active; the gender buttons
  // switch them through GenderGrids::show.
  grid.set_active(gender == 0);
  return grid;
}

// panel_switch is passed in because CONTINUE binds to it here, although its profile_form is only
// set from this function's return value.
eng::GameObject& build_form(Parts& p, eng::GameObject& card, FirstRunPanel& panel_switch) {
  eng::GameObject& form = eng::ui::rect(card, "profile", Anchors::stretch(), {}, {});
  text(form, "title", "CREATE YOUR DRIVER", Anchors::center(), {0, 330}, {1200, 100}, 72, TextAlignment::middle_center,
       kText);
  text(form, "name_label", "NAME", Anchors::center(), {-560, 200}, {400, 50}, 34, TextAlignment::middle_left, kSubtle);
  eng::InputField& name = field(form, "name_field", "TAP TO TYPE", {-390, 140}, {740, 96});
  // The licence's name editor applies the same kNameLimit, so a name accepted here also fits when
  // it is edited there.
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
  // GenderGrids and ChoiceHighlight are created before the gender buttons because each button
  // binds to both. Their lists are filled afterwards, and both must be in gender order, since show
  // and select receive the bare index g.
  GenderGrids& grids = form.add<GenderGrids>();
  ChoiceHighlight& lit = form.add<ChoiceHighlight>();
  lit.on = kOrange;
  lit.off = kGrey;
  for (int g = 0; g < 3; ++g) {
    // The step of 240 puts the buttons at x = -630, -390 and -150; at 220 wide they stay 20 apart.
    eng::Button& b = big_button(form, fmt::format("gender_{}", kGenders[g]), kGenderLabels[g], Anchors::center(),
                                {-630 + 240 * static_cast<float>(g), -170}, {220, 90}, kGrey, 34);
    eng::ui::bind(b, p.helper, &Helper::store_character_gender, std::string(kGenders[g]));
    eng::ui::bind(b, grids, &GenderGrids::show, g);
    eng::ui::bind(b, lit, &ChoiceHighlight::select, g);
    lit.choices.push_back(b.game_object().get<eng::Image>());
  }
  text(form, "pictures_label", "PICTURE", Anchors::center(), {380, 240}, {600, 50}, 34, TextAlignment::middle_center,
       kSubtle);
  // Pushed in the order 0, 1, 2, so entry g is the grid of the button that passes g to
  // GenderGrids::show.
  for (int g = 0; g < 3; ++g) grids.grids.push_back(&picture_grid(p, form, g));
  eng::Button& next =
      big_button(form, "continue_btn", "CONTINUE", Anchors::center(), {0, -340}, {480, 120}, kGreen, 52);
  // CONTINUE has two handlers, bound in this order: the helper's first_time_prefs, then the panel
  // switch's refresh.
  eng::ui::bind(next, p.helper, &Helper::first_time_prefs);
  eng::ui::bind(next, panel_switch, &FirstRunPanel::refresh);
  // The button starts hidden and nothing in this function shows it again. Helper holds the object,
  // as it does for the "name needed" message below, so both are left for it to switch.
  next.game_object().set_active(false);
  p.helper.next_to_load_guest_btn = &next.game_object();
  eng::Text& needed = text(form, "name_needed", "TYPE YOUR NAME TO CONTINUE", Anchors::center(), {-270, 200}, {500, 44},
                           30, TextAlignment::middle_right, rgb(255, 110, 90));
  needed.game_object().set_active(false);
  p.helper.name_needed = &needed.game_object();
  return form;
}

// The instructor's lines: 0 to 4 before the drive (the drive starts from 4),
// 5 if the player steps past it, 6 and 7 after it.
const std::vector<std::string>& instructor_lines() {
  // Built once, on the first call. Lines are known by position, so inserting or removing one
  // shifts the ranges given above and the moment at which the drive is offered.
  static const std::vector<std::string> lines = {
      "I'm Jess, and I teach every new driver here.", "Before the keys are yours, let's take a drive.",
      "The lever picks the gear: P, R or D.",         "GAS drives, BRAKE stops, the arrows steer.",
      "Ready? Hop in, I'll be right beside you.",     "Take your time: you can skip this at any time.",
      "Nice driving! You've earned your first car.",  "Here are the keys to a PIPPO, and 500 to spend.",
  };
  return lines;
}

// All dialogue buttons get the same place and size, so no more than one should be active at a
// time. NEXT is built on, LET'S DRIVE and CONTINUE off.
eng::Button& dialogue_button(eng::GameObject& parent, const std::string& name, const std::string& label,
                             eng::Color color, bool on) {
  eng::Button& b = big_button(parent, name, label, Anchors::center(), {500, -340}, {480, 120}, color, 46);
  b.game_object().set_active(on);
  return b;
}

// The instructor on the left, her speech bubble on the right, the driver's
// answers underneath; SKIP TUTORIAL hands the car over at once.
eng::GameObject& build_first_drive(eng::GameObject& card) {
  eng::GameObject& step = eng::ui::rect(card, "first_drive", Anchors::stretch(), {}, {});
  text(step, "title", "YOUR FIRST DRIVE", Anchors::center(), {0, 360}, {1200, 80}, 56, TextAlignment::middle_center,
       kText);
  panel(step, "portrait_frame", Anchors::center(), {-560, 40}, {400, 400}, kPanelLight, 28);
  // The instructor uses the third female driver picture, which is also one of those offered in the
  // female grid.
  picture(step, "instructor", driver(1, 2), Anchors::center(), {-560, 60}, {320, 320});
  text(step, "instructor_name", "JESS  -  INSTRUCTOR", Anchors::center(), {-560, -130}, {400, 50}, 30,
       TextAlignment::middle_center, kGold);
  eng::GameObject& bubble = panel(step, "bubble", Anchors::center(), {210, 40}, {1100, 400}, kPanelLight).game_object();
  // The dialogue component sits on the step itself, so it goes inactive together with the step at
  // the end of this function.
  tutorialwork& talk = step.add<tutorialwork>();
  talk.dialouges = instructor_lines();
  talk.hey =
      &text(bubble, "hey", "HEY,", Anchors::center(), {0, 130}, {1000, 50}, 36, TextAlignment::middle_left, kSubtle);
  talk.avatar_name =
      &text(bubble, "avatar_name", "", Anchors::center(), {0, 70}, {1000, 70}, 56, TextAlignment::middle_left, kGold);
  talk.dialouge =
      &text(bubble, "line", "", Anchors::center(), {0, -50}, {1000, 80}, 42, TextAlignment::middle_left, kText);
  eng::Button& next = dialogue_button(step, "next_btn", "NEXT", kOrange, true);
  eng::ui::bind(next, talk, &tutorialwork::next_diagloue);
  eng::Button& drive = dialogue_button(step, "drive_btn", "LET'S DRIVE", kGreen, false);
  eng::ui::bind(drive, talk, &tutorialwork::key_click);
  eng::Button& carry_on = dialogue_button(step, "continue_btn", "CONTINUE", kGreen, false);
  eng::ui::bind(carry_on, talk, &tutorialwork::next_dialgou);
  // The buttons are handed over by position only: NEXT, LET'S DRIVE, CONTINUE. Keep this order
  // when adding or renaming one.
  talk.demo_scene_enter = {&next.game_object(), &drive.game_object(), &carry_on.game_object()};
  eng::Button& skip =
      big_button(step, "skip_btn", "SKIP TUTORIAL", Anchors::center(), {-500, -340}, {480, 120}, kGrey, 40);
  // SKIP TUTORIAL also has two handlers, skip_tutorial bound ahead of charac_demo_of. It has its
  // own place on the left, so it stays available whichever dialogue button is showing.
  eng::ui::bind(skip, talk, &tutorialwork::skip_tutorial);
  eng::ui::bind(skip, talk, &tutorialwork::charac_demo_of);
  // Only this step is switched off, not the profile form, so the card is built with the form in
  // front.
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
  // Created before either step because build_form binds CONTINUE to it. The two lines below then
  // hand it the finished steps, so it holds both before the panel can be opened.
  FirstRunPanel& panel_switch = root.add<FirstRunPanel>();
  panel_switch.profile_form = &build_form(p, card, panel_switch);
  panel_switch.first_drive = &build_first_drive(card);
  root.set_active(false);
  return root;
}

}  // namespace game::main_menu
