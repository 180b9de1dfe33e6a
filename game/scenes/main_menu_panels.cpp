// The main menu's top bar, main panel, garage panel, mode panel, loading
// panel, dialogs and driving licence.
#include <fmt/format.h>

#include <iterator>

#include "engine/media/animator.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/art/art.h"
#include "game/career/fuel_management.h"
#include "game/garage/garagecamer.h"
#include "game/garage/hold_button.h"
#include "game/garage_screen/garage_builders.h"
#include "game/menu/car_flip.h"
#include "game/menu/load_scene.h"
#include "game/scenes/driving_rig.h"
#include "game/scenes/main_menu_parts.h"
#include "game/scenes/main_menu_style.h"
#include "game/scenes/main_menu_widgets.h"
#include "game/session/build_index.h"

namespace game::main_menu {
namespace {

using namespace menu_style;
using eng::TextAlignment;
using eng::ui::text;

// Segments start at x = 96 and step by 38, so the tenth is centred at 438 and ends at 453. The
// refill button begins at 481, which leaves no room for an eleventh at this spacing.
constexpr int kFuelSegments = 10;
constexpr int kBuildIndexFreeDrive = index_of(BuildIndex::playground);

// The slide begins 160 units up, more than the strip's height of 132, so the bar starts fully
// above the screen edge and drops into place in 0.45 seconds.
std::shared_ptr<const eng::AnimatorController> top_bar_slide() {
  auto c = std::make_shared<eng::AnimatorController>();
  eng::AnimatorState in{.name = "slide_in", .length = 0.45f};
  in.tracks.push_back({"", "position", {{0, eng::Vec3{0, 160, 0}}, {0.45f, eng::Vec3{0, 0, 0}}}});
  c->add_state(std::move(in));
  return c;
}

void build_fuel_gauge(Parts& p, eng::GameObject& bar) {
  eng::GameObject& gauge = eng::ui::rect(bar, "fuel", Anchors::top(), {0, -66}, {560, 90});
  panel(gauge, "back", Anchors::center(), {0, 0}, {560, 84}, rgb(8, 10, 16, 0.75f), 40);
  picture(gauge, "icon", fuel_picture(), Anchors::left(), {44, 0}, {50, 50}, kOrange);
  FuelManagement& fuel = gauge.add<FuelManagement>();
  for (int i = 0; i < kFuelSegments; ++i) {
    const float x = 96 + static_cast<float>(i) * 38;
    // Each unit of the gauge is two images in the same place: a dark slot that stays, and over it
    // an orange segment that starts empty and fills vertically.
    eng::ui::image(gauge, "slot" + std::to_string(i), Anchors::left(), {x, 0}, {30, 46}, rgb(60, 64, 76));
    eng::Image& seg = eng::ui::image(gauge, "segment" + std::to_string(i), Anchors::left(), {x, 0}, {30, 46}, kOrange);
    seg.fill_method = eng::FillMethod::vertical;
    seg.set_fill_amount(0);
    seg.raycast_target = false;
    // Pushed from left to right, so entry 0 is the leftmost segment.
    fuel.fuel_filled_img.push_back(&seg);
  }
  eng::Button& refill = big_button(gauge, "refill_btn", "+", Anchors::right(), {-44, 0}, {70, 70}, kGreen, 54);
  // The plus adds no fuel itself. It opens the fuel notice, whose WATCH button, bound in
  // build_dialogs, calls FuelManagement::ad_call_fuel.
  eng::ui::bind(refill, p.menu, &MenuManager::fuel_notice_on);
}

// x is measured from the right edge, so it is negative. The boxes are 260 wide: gold at -160
// covers -290 to -30, and cash at -440 covers -570 to -310, leaving 20 between them. The returned
// Text is the figure the menu keeps.
eng::Text& counter(eng::GameObject& bar, const std::string& name, std::shared_ptr<eng::Sprite> icon, float x,
                   eng::Color tint) {
  eng::GameObject& box = eng::ui::rect(bar, name + "_box", Anchors::top_right(), {x, -66}, {260, 84});
  panel(box, "back", Anchors::center(), {}, {260, 76}, rgb(8, 10, 16, 0.75f), 38);
  picture(box, "icon", std::move(icon), Anchors::left(), {40, 0}, {56, 56}, tint);
  eng::Text& figure =
      text(box, name, "0", Anchors::center(), {45, 0}, {150, 70}, 44, TextAlignment::middle_left, kText);
  figure.shrink_to_fit = true;  // six figures and more still fit the box
  return figure;
}

}  // namespace

// The slide animates the position of the inner bar, so the outer holder can stay put and is what
// the caller receives. The names matter as well: build_dialogs looks up "top_bar/bar/fuel".
eng::GameObject& build_top_bar(Parts& p) {
  eng::GameObject& holder = eng::ui::rect(p.canvas, "top_bar", Anchors::stretch(), {}, {});
  eng::GameObject& bar = eng::ui::rect(holder, "bar", Anchors::stretch(), {}, {});
  // The anchors span the full width, so a width of 0 means no extra beyond the parent. Centred 66
  // below the top at 132 high, the strip touches the screen edge.
  eng::ui::image(bar, "strip", {{0, 1}, {1, 1}}, {0, -66}, {0, 132}, rgb(8, 10, 16, 0.55f)).raycast_target = false;
  panel(bar, "avatar_frame", Anchors::top_left(), {86, -66}, {112, 112}, kOrange, 24);
  eng::Image& icon = eng::ui::image(bar, "avatar_icon", Anchors::top_left(), {86, -66}, {100, 100}, kGrey);
  icon.raycast_target = false;
  // The menu and the helper point at the same picture, and further down at the same name text, so
  // a change made through either one shows in the bar.
  p.menu.avatar_icon = &icon;
  p.helper.avatar_icon = &icon;
  // Wide enough for a sixteen-letter name on one line, up to the fuel gauge: a
  // name that wrapped would run into the level and rank below it.
  eng::Text& name = text(bar, "avatar_name", "DRIVER", Anchors::top_left(), {430, -46}, {460, 56}, 40,
                         TextAlignment::middle_left, kText);
  p.menu.avatar_name = &name;
  p.helper.avatar_name = &name;
  p.menu.driver_level = &text(bar, "driver_level", "LV 1", Anchors::top_left(), {240, -96}, {80, 40}, 30,
                              TextAlignment::middle_left, kGold);
  p.menu.driver_rank = &text(bar, "driver_rank", "Learner", Anchors::top_left(), {410, -96}, {260, 40}, 30,
                             TextAlignment::middle_left, kSubtle);
  build_fuel_gauge(p, bar);
  p.menu.cash = &counter(bar, "cash", coin_picture(), -440, eng::Color::white());
  p.menu.gold = &counter(bar, "gold", gold_picture(), -160, eng::Color::white());
  eng::Animator& slide = bar.add<eng::Animator>(top_bar_slide());
  // Left disabled so that the bar does not slide in as soon as it is built; Helper receives the
  // animator to start it.
  slide.set_enabled(false);
  p.helper.top_bar = &slide;
  return holder;
}

// build_menu_decorations finds "menu_panel/drive_btn" by path and requires it, so renaming this
// panel or its DRIVE button breaks that lookup.
eng::GameObject& build_main_panel(Parts& p) {
  eng::GameObject& root = eng::ui::rect(p.canvas, "menu_panel", Anchors::stretch(), {}, {});
  p.menu.menu_panel = &root;
  // The right column: where to go.
  eng::Button& garage = big_button(root, "garage_btn", "GARAGE", Anchors::right(), {-330, 250}, {560, 130}, kBlue);
  // One press does three things: opens the garage, sets the focus to "garage" and starts the car.
  // The garage's BACK button sets the focus back to "menu".
  eng::ui::bind(garage, p.menu, &MenuManager::garage_open);
  eng::ui::bind(garage, p.menu, &MenuManager::focal_set, std::string("garage"));
  eng::ui::bind(garage, p.setting, &Setting::car_ignition_on_btn_now);  // the car on the stand starts up
  p.helper.garage_btn = &garage;
  eng::Button& online = big_button(root, "online_btn", "ONLINE", Anchors::right(), {-330, 95}, {560, 130}, kPurple);
  // ONLINE starts unpressable with its handler already bound. MenuManager gets the button below,
  // so it can be opened from there.
  online.interactable = false;
  text(online.game_object(), "level_hint", "FROM LEVEL 3", Anchors::bottom(), {0, 22}, {400, 34}, 26,
       TextAlignment::middle_center, kSubtle);
  // An empty rect with no image that still takes a place among the button's children, between the
  // hint and the padlock. Removing it would move the padlock up by one for code that reaches
  // children by index.
  eng::ui::rect(online.game_object(), "spacer", Anchors::center(), {}, {1, 1});
  picture(online.game_object(), "lock", padlock_picture(), Anchors::left(), {70, 0}, {64, 64}, kText);
  eng::ui::bind(online, p.menu, &MenuManager::Load_Multiplayer, index_of(BuildIndex::online_lobby));
  p.menu.multiplayer_btn = &online;
  eng::Button& drive = big_button(root, "drive_btn", "DRIVE", Anchors::right(), {-330, -110}, {560, 220}, kOrange, 96);
  eng::ui::bind(drive, p.menu, &MenuManager::mode_selection_open);
  p.helper.drive_btn = &drive;

  // The left column: who is driving.
  eng::Button& card = big_button(root, "licence_btn", "", Anchors::left(), {290, 150}, {480, 280}, kPanelLight);
  text(card.game_object(), "heading", "DRIVING LICENCE", Anchors::top(), {0, -40}, {440, 50}, 34,
       TextAlignment::middle_center, kGold);
  // Built empty and without keeping a pointer, so whatever fills it has to reach it through the
  // button's children.
  text(card.game_object(), "class", "", Anchors::center(), {0, -10}, {440, 70}, 56, TextAlignment::middle_center,
       kText);
  eng::Text& tap = text(card.game_object(), "tap", "TAP TO VIEW", Anchors::bottom(), {0, 40}, {440, 40}, 28,
                        TextAlignment::middle_center, kSubtle);
  (void)tap;
  eng::ui::bind(card, p.menu, &MenuManager::license_panel_on);
  eng::Button& cash =
      big_button(root, "free_cash_btn", "FREE CASH  +150", Anchors::left(), {290, -70}, {480, 120}, kGreen, 44);
  text(cash.game_object(), "video", "WATCH A VIDEO", Anchors::bottom(), {0, 16}, {400, 30}, 22,
       TextAlignment::middle_center, rgb(220, 255, 230));
  eng::ui::bind(cash, p.menu, &MenuManager::free_cash_ad_click);

  // The small row along the bottom.
  eng::Button& games =
      big_button(root, "leaderboard_btn", "LEADERBOARD", Anchors::bottom_left(), {1160, 80}, {230, 90}, kGrey, 28);
  eng::ui::bind(games, p.menu, &MenuManager::games_panel_on);
  const char* labels[] = {"SETTINGS", "RATE", "PRIVACY", "QUIT"};
  // Parallel to labels: ops[i] is the action of labels[i], so the two lists must be reordered
  // together.
  void (MenuManager::*ops[])() = {&MenuManager::setting_panel_on, &MenuManager::rate_us, &MenuManager::app_open_privacy,
                                  &MenuManager::quit_panel_on};
  // The buttons land at x = 160, 410, 660 and 910. LEADERBOARD above sits at 1160, the next step
  // of 250, so a fifth entry here would cover it.
  for (int i = 0; i < 4; ++i) {
    std::string name = labels[i];
    // Object names come from the labels, "SETTINGS" becoming "settings_btn", so rewording a label
    // also renames its button.
    for (char& c : name) c = static_cast<char>(std::tolower(c));
    eng::Button& b = big_button(root, name + "_btn", labels[i], Anchors::bottom_left(),
                                {160 + 250 * static_cast<float>(i), 80}, {230, 90}, i == 3 ? kRed : kGrey, 34);
    eng::ui::bind(b, p.menu, ops[i]);
  }
  return root;
}

// The panel comes from the builder of the same name in namespace game, which has to be called with
// its qualifier because the plain name finds this function first. "garage_stand" must already
// exist in the world, as the lookup requires it.
eng::GameObject& build_garage_panel(Parts& p) {
  // The colour of the garage's own buttons (BACK, PAINT, DECALS).
  constexpr eng::Color kGarageButton = rgb(44, 50, 68, 0.92f);

  // The garage's own screen over the stand the backdrop built; BACK returns to
  // the main panel and DRIVE goes on to the mode panel, as the menu decides.
  eng::GameObject& root = game::build_garage_panel(p.world, p.canvas, p.world.find_required("garage_stand"));
  p.menu.garage_panel = &root;
  // The buttons are made by the garage's own builder and found here by name; this function only
  // adds the menu's handlers to them.
  eng::Button& back = root.find_required<eng::Button>("back_btn");
  eng::ui::bind(back, p.helper, &Helper::garage_out);
  eng::ui::bind(back, p.menu, &MenuManager::focal_set, std::string("menu"));
  eng::Button& drive = root.find_required<eng::Button>("start_button");
  eng::ui::bind(drive, p.menu, &MenuManager::garage_close_mode);
  // LOOK, held, lets a drag swing the garage camera round the car.
  HoldButton& look = hold_button(root, "look_btn", "LOOK", Anchors::bottom_left(), {930, 70}, {240, 90}, kGarageButton);
  // The orbit is missing if the menu has no garage camera, or if that camera's object carries no
  // garagecamer. LOOK is then still shown but gets no handler from here.
  if (garagecamer* orbit = p.menu.garage_camera ? p.menu.garage_camera->game_object().get<garagecamer>() : nullptr)
    bind(look, *orbit, &garagecamer::cam_press);
  root.set_active(false);
  return root;
}

// The parking row: four settings that each hold levels 1 to 20, and the test yard with the ten added levels.
struct ParkingCard {
  const char* name;
  BuildIndex scene;
  // Both ends are inclusive. The first level is shown on the card and also passed on by a press;
  // the last is used for the label only.
  int first_level;
  int last_level;
};
// A row's position decides its button name and its place: the first row becomes "parking_1" at the
// far left.
constexpr ParkingCard kParkingCards[] = {
    {"OPEN LOT", BuildIndex::parking_1, 1, 20},   {"CAR PARK", BuildIndex::parking_2, 1, 20},
    {"HARBOUR", BuildIndex::parking_3, 1, 20},    {"CITY NIGHT", BuildIndex::parking_4, 1, 20},
    {"TEST YARD", BuildIndex::parking_5, 21, 30},
};

eng::GameObject& build_mode_panel(Parts& p) {
  Screen s = screen(p.canvas, "mode_panel", "CHOOSE A MODE");
  p.menu.mode_panel = s.root;
  eng::ui::bind(*s.back, p.menu, &MenuManager::mode_selection_close_garage);
  eng::Button& career =
      big_button(*s.root, "career_btn", "CAREER", Anchors::center(), {-420, 100}, {760, 290}, kOrange, 88);
  text(career.game_object(), "about", "30 LEVELS  -  STARS, CASH AND RACES", Anchors::bottom(), {0, 50}, {700, 40}, 30,
       TextAlignment::middle_center, rgb(255, 236, 210));
  eng::ui::bind(career, p.menu, &MenuManager::mode_selection_close, 1);
  eng::Button& free =
      big_button(*s.root, "free_drive_btn", "FREE DRIVE", Anchors::center(), {420, 100}, {760, 290}, kBlue, 88);
  text(free.game_object(), "about", "OPEN ROAD, NO CLOCK", Anchors::bottom(), {0, 50}, {700, 40}, 30,
       TextAlignment::middle_center, rgb(220, 235, 255));
  // FREE DRIVE is bound to this OpenScene component with a build index, not to MenuManager as the
  // career and parking buttons are.
  OpenScene& opener = s.root->add<OpenScene>();
  eng::ui::bind(free, opener, &OpenScene::open_scene, kBuildIndexFreeDrive);
  text(*s.root, "parking_title", "PARKING", Anchors::center(), {-690, -130}, {400, 60}, 48, TextAlignment::middle_left,
       kGold);
  text(*s.root, "parking_about", "Bring the car to its bay: beat the clock, touch nothing.", Anchors::center(),
       {120, -130}, {1200, 60}, 32, TextAlignment::middle_left, kSubtle);
  for (int i = 0; i < static_cast<int>(std::size(kParkingCards)); ++i) {
    const ParkingCard& card = kParkingCards[i];
    // The centres run -640, -320, 0, 320 and 640, so five cards are centred with 30 between them.
    // The start of -640 is fixed, so a sixth row would push the line off centre.
    eng::Button& b = big_button(*s.root, "parking_" + std::to_string(i + 1), card.name, Anchors::center(),
                                {-640 + 320 * static_cast<float>(i), -300}, {290, 180}, kPanelLight, 40);
    text(b.game_object(), "levels", fmt::format("LEVELS {}-{}", card.first_level, card.last_level), Anchors::bottom(),
         {0, 30}, {260, 36}, 28, TextAlignment::middle_center, kSubtle);
    // Two handlers, scene first and level second. TEST YARD passes the index of parking_5, then
    // level 21; the four other cards pass level 1.
    eng::ui::bind(b, p.menu, &MenuManager::scene_num_, index_of(card.scene));
    eng::ui::bind(b, p.menu, &MenuManager::parking_level_open, card.first_level);
  }
  return *s.root;
}

eng::GameObject& build_loading_panel(Parts& p) {
  eng::Image& back = eng::ui::image(p.canvas, "loading_panel", Anchors::stretch(), {}, {}, rgb(14, 16, 22));
  // The picture is optional. Without the texture the panel keeps its plain dark colour; with it,
  // that colour becomes white so the dark tint is not left on the picture.
  if (auto art_picture = art::texture("ui/loading")) {
    back.sprite = eng::Sprite::whole(art_picture);
    back.color = eng::Color::white();
  }
  eng::GameObject& root = back.game_object();
  // build_menu_decorations adds the driving tip only if this pointer is set, so this panel has to
  // be built before it runs.
  p.menu.loading_panel = &root;
  panel(root, "band", Anchors::center(), {0, -120}, {1500, 420}, rgb(8, 10, 16, 0.75f));
  eng::Text& caption =
      text(root, "caption", "", Anchors::center(), {0, 20}, {1300, 110}, 84, TextAlignment::middle_center, kText);
  eng::ui::image(root, "bar_back", Anchors::center(), {0, -110}, {1200, 36}, rgb(60, 64, 74));
  eng::Image& bar = eng::ui::image(root, "bar_fill", Anchors::center(), {0, -110}, {1200, 36}, kOrange);
  // The bar lies exactly over its backing strip and fills horizontally, so the grey strip shows
  // wherever it is not yet filled.
  bar.fill_method = eng::FillMethod::horizontal;
  eng::Button& cancel = big_button(root, "cancel_btn", "CANCEL", Anchors::center(), {0, -230}, {320, 100}, kGrey, 40);
  eng::ui::bind(cancel, p.menu, &MenuManager::cancel_loading);
  // Receives the bar, the caption and the loading time in seconds. The caption is built empty, so
  // its words are not decided here.
  LoadingPanelLook& look = root.add<LoadingPanelLook>();
  look.bar = &bar;
  look.caption = &caption;
  look.seconds = kLevelLoadingSeconds;
  root.set_active(false);
  return root;
}

namespace {
// The veil covers the whole canvas and the object returned is that veil, already inactive. Callers
// add their buttons to it, beside the card and not inside it, so positions are measured from the
// centre of the screen.
eng::GameObject& dialog(eng::GameObject& canvas, const std::string& name, const std::string& title,
                        const std::string& message) {
  eng::Image& veil = eng::ui::image(canvas, name, Anchors::stretch(), {}, {}, kDim);
  eng::GameObject& root = veil.game_object();
  panel(root, "card", Anchors::center(), {}, {1000, 480});
  text(root, "title", title, Anchors::center(), {0, 140}, {900, 90}, 60, TextAlignment::middle_center, kText);
  text(root, "message", message, Anchors::center(), {0, 30}, {900, 80}, 36, TextAlignment::middle_center, kSubtle);
  root.set_active(false);
  return root;
}
// The back of the licence: the profile's three fields, opened by EDIT and
// saved by SAVE (an age that is not a number keeps its field open).
void build_profile_edit(Parts& p, eng::GameObject& back) {
  // The order name, gender, age sets the field's place in the row, the checks on i below and its
  // slot in editable_fields. Changing it means changing all of them.
  const char* placeholders[] = {"NAME", "GENDER", "AGE"};
  for (int i = 0; i < 3; ++i) {
    eng::Image& box = panel(back, std::string("edit_") + placeholders[i], Anchors::center(),
                            {-290 + 290 * static_cast<float>(i), -70}, {270, 76}, rgb(14, 16, 24), 18);
    eng::InputField& field = box.game_object().add<eng::InputField>();
    // Only the name is capped and only the age is limited to whole numbers; the gender is free
    // text here, unlike the three fixed choices of the first-run form.
    if (i == 0) field.character_limit = kNameLimit;
    if (i == 2) field.content_type = eng::ContentType::integer_number;
    eng::Text& shown =
        text(box.game_object(), "text", "", Anchors::stretch(), {}, {}, 34, TextAlignment::middle_center, kText);
    FieldText& look = box.game_object().add<FieldText>();
    look.field = &field;
    look.shown = &shown;
    look.placeholder = placeholders[i];
    // The whole box is hidden, background included, so the back of the card shows just the plain
    // texts until editing starts.
    box.game_object().set_active(false);
    p.menu.editable_fields[static_cast<std::size_t>(i)] = &field;
  }
  eng::Button& edit = big_button(back, "edit_btn", "EDIT", Anchors::center(), {-160, -150}, {240, 70}, kBlue, 32);
  eng::ui::bind(edit, p.menu, &MenuManager::edit_changes);
  eng::Button& save = big_button(back, "save_btn", "SAVE", Anchors::center(), {160, -150}, {240, 70}, kGreen, 32);
  // SAVE gets three handlers, one for each kind, so a single press saves the fields one by one.
  // The explicit std::string matches how the other text arguments are bound.
  for (const char* kind : {"name", "gender", "age"})
    eng::ui::bind(save, p.menu, &MenuManager::save_edit_changes, std::string(kind));
}

}  // namespace

// The top bar must be built first, because the fuel dialog looks up the gauge inside it and
// requires it to be there.
void build_dialogs(Parts& p) {
  eng::GameObject& quit = dialog(p.canvas, "quit_panel", "LEAVE KERBSIDE?", "Your progress is saved as you play.");
  p.menu.quit_panel = &quit;
  eng::ui::bind(big_button(quit, "yes_btn", "QUIT", Anchors::center(), {-220, -130}, {360, 110}, kRed), p.menu,
                &MenuManager::quit_app);
  eng::ui::bind(big_button(quit, "no_btn", "STAY", Anchors::center(), {220, -130}, {360, 110}, kGreen), p.menu,
                &MenuManager::back_quit);

  eng::GameObject& fuel =
      dialog(p.canvas, "fuel_notification_panel", "NEED MORE FUEL?", "Watch a short video to add 20 fuel.");
  p.menu.fuel_notification_panel = &fuel;
  eng::Button& watch = big_button(fuel, "watch_btn", "WATCH", Anchors::center(), {-220, -130}, {360, 110}, kGreen);
  // WATCH closes the notice and asks for the video; LATER only closes it. Both share
  // fuel_notice_off, so any change to closing affects both buttons.
  eng::ui::bind(watch, p.menu, &MenuManager::fuel_notice_off);
  eng::ui::bind(watch, p.canvas.find_required<FuelManagement>("top_bar/bar/fuel"), &FuelManagement::ad_call_fuel);
  eng::ui::bind(big_button(fuel, "later_btn", "LATER", Anchors::center(), {220, -130}, {360, 110}, kGrey), p.menu,
                &MenuManager::fuel_notice_off);

  eng::GameObject& owned =
      dialog(p.canvas, "notification_panel", "NOT YOUR CAR YET", "Buy this car in the garage before you drive it.");
  p.menu.notification_panel = &owned;
  eng::ui::bind(big_button(owned, "ok_btn", "OK", Anchors::center(), {0, -130}, {360, 110}, kOrange), p.menu,
                &MenuManager::notification_off);
}

// Reuses the plain dialog for its veil, its card and its hidden start. The title and message are
// passed empty, since the licence brings its own headings.
eng::GameObject& build_licence(Parts& p) {
  eng::GameObject& root = dialog(p.canvas, "license_panel", "", "");
  p.menu.license_panel = &root;
  eng::Image& frame = root.find_required<eng::Image>("card");
  // The dialog's card is 1000 by 480, so the picture and the rect are both changed to 1100 by 640.
  // Changing just one would stretch the rounded corners.
  frame.sprite = rounded(1100, 640, 28);
  frame.game_object().get<eng::RectTransform>()->size_delta = {1100, 640};
  eng::GameObject& card = eng::ui::rect(root, "licence_card", Anchors::center(), {0, 60}, {900, 360});
  // The states have no tracks, so this controller moves nothing by itself. It records which side
  // is up: the "frontside" trigger leads to front and "backside" to back, each state tagged with
  // its own name. The sides themselves are handed to CarFlip.
  eng::Animator& anim = card.add<eng::Animator>(std::make_shared<eng::AnimatorController>([] {
    eng::AnimatorController c;
    c.add_trigger("frontside");
    c.add_trigger("backside");
    c.add_state({.name = "base", .tag = "base", .length = 1, .loop = true});
    c.add_state({.name = "front", .tag = "front", .length = 1, .loop = true});
    c.add_state({.name = "back", .tag = "back", .length = 1, .loop = true});
    c.add_transition({.from = "", .to = "front", .conditions = {eng::AnimatorCondition::trigger("frontside")}});
    c.add_transition({.from = "", .to = "back", .conditions = {eng::AnimatorCondition::trigger("backside")}});
    return c;
  }()));
  CarFlip& flip = card.add<CarFlip>();
  flip.card_anim = &anim;
  eng::Image& front = panel(card, "front", Anchors::center(), {}, {900, 360}, rgb(28, 70, 140));
  eng::Image& back = panel(card, "back", Anchors::center(), {}, {900, 360}, rgb(40, 44, 60));
  // The two sides lie in the same place, so the back starts hidden and the licence opens on its
  // front.
  back.game_object().set_active(false);
  // The front comes first and the back second, the same pair that is also handed over one by one
  // below.
  flip.card_sides_show_hide = {eng::Ref<eng::GameObject>(front.game_object()),
                               eng::Ref<eng::GameObject>(back.game_object())};
  flip.front_side = &front.game_object();
  flip.back_side = &back.game_object();
  flip.front_picture = &front;
  flip.license_status = {licence_picture(0), licence_picture(1)};
  eng::GameObject& f = front.game_object();
  text(f, "heading", "KERBSIDE DRIVING LICENCE", Anchors::top(), {0, -40}, {820, 50}, 34, TextAlignment::middle_center,
       kGold);
  eng::Image& photo = eng::ui::image(f, "photo", Anchors::left(), {150, -20}, {200, 200}, kGrey);
  // The menu keeps the photo and the name, while the class and rank texts below are built empty
  // with no pointer kept.
  p.menu.license_panel_avtar_icon = &photo;
  p.menu.license_panel_avtar_name =
      &text(f, "name", "", Anchors::left(), {560, 40}, {560, 70}, 54, TextAlignment::middle_left, kText);
  text(f, "class", "", Anchors::left(), {560, -40}, {560, 50}, 38, TextAlignment::middle_left, kText);
  text(f, "rank", "", Anchors::left(), {560, -100}, {560, 50}, 38, TextAlignment::middle_left, kSubtle);
  eng::GameObject& b = back.game_object();
  text(b, "heading", "DRIVER", Anchors::top(), {0, -40}, {820, 50}, 34, TextAlignment::middle_center, kGold);
  text(b, "age_caption", "AGE", Anchors::center(), {-200, 75}, {360, 36}, 26, TextAlignment::middle_center, kSubtle);
  text(b, "gender_caption", "GENDER", Anchors::center(), {200, 75}, {360, 36}, 26, TextAlignment::middle_center,
       kSubtle);
  p.menu.avatar_age =
      &text(b, "age", "", Anchors::center(), {-200, 20}, {360, 60}, 44, TextAlignment::middle_center, kText);
  p.menu.avatar_gender =
      &text(b, "gender", "", Anchors::center(), {200, 20}, {360, 60}, 44, TextAlignment::middle_center, kText);
  // The photo fills the first entry and the second is an empty Ref, so code that walks this list
  // has to check each entry before using it.
  flip.items_to_hide = {eng::Ref<eng::GameObject>(photo.game_object()), eng::Ref<eng::GameObject>()};
  // The fields and the EDIT and SAVE buttons are children of the back, so they disappear with it
  // when the front is showing.
  build_profile_edit(p, b);

  eng::Button& turn = big_button(root, "flip_btn", "FLIP", Anchors::center(), {-300, -230}, {260, 90}, kBlue, 38);
  // FLIP needs both handlers, bound in this order: _trigger_states, then _car_sides. They belong
  // to the same CarFlip, which holds the animator and the two sides.
  eng::ui::bind(turn, flip, &CarFlip::_trigger_states);
  eng::ui::bind(turn, flip, &CarFlip::_car_sides);
  eng::Button& close = big_button(root, "close_btn", "CLOSE", Anchors::center(), {300, -230}, {260, 90}, kGrey, 38);
  eng::ui::bind(close, p.menu, &MenuManager::license_panel_of);
  return root;
}

}  // namespace game::main_menu
