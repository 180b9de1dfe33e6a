// The garage's screen: the car's info on the left, browsing arrows at the
// sides, buying at the bottom right, the balances at the top right. The paint
// and decal bars and the cart are built by garage_shops.cpp.
#include <array>

#include "engine/media/audio_source.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_builder.h"
#include "game/art/car_specs.h"
#include "game/garage_screen/car_detail.h"
#include "game/garage_screen/garage_builders.h"
#include "game/garage_screen/garage_panel_parts.h"
#include "game/garage_screen/modification.h"

namespace game {

using eng::ui::Anchors;
using eng::ui::rgb;
namespace ui = eng::ui;

// Gives an empty string for an index outside the roster, such as -1 or the number of specs.
// Otherwise the pointer leads into the spec's own name, so the caller must not free it, and the
// name has to be zero terminated to be read as a C string.
const char* car_display_name(int car_index) {
  const auto specs = art::car_specs();
  if (car_index < 0 || car_index >= static_cast<int>(specs.size())) return "";
  return specs[static_cast<std::size_t>(car_index)].display_name.data();
}

namespace {

// Showing the garage's screen enters the garage, hiding it leaves it, however
// the menu hides it (back to the main panel or on to the mode panel).
class GarageScreen : public eng::Component {
  KB_COMPONENT(GarageScreen)
 protected:
  void on_enable() override {
    // build_garage_panel() adds this component before it creates the Modification, so an empty
    // instance has to be accepted here; there is then no garage to enter.
    if (Modification* g = Modification::instance.get()) g->enter_garage();
  }
  void on_disable() override {
    // The controller is a separate root object whose lifetime is not tied to the panel, so it may
    // be gone when the panel is hidden.
    if (Modification* g = Modification::instance.get()) g->leave_garage();
  }
};

// Carries the widgets from build_info() to wire_details(). The positions in the arrays are the
// link between the two: changing the order of the labels in one means changing the bar assignments
// in the other.
struct InfoPanel {
  eng::Ref<eng::Text> name, car_class, number;
  std::array<eng::Ref<eng::Image>, 4> bars;  // speed, acceleration, brake, handling
  std::array<eng::Ref<eng::Image>, 5> tabs;
  // The captions sit above the tabs and start hidden; the inner texts are the numerals on the
  // tabs.
  std::array<eng::Ref<eng::Text>, 5> captions, inner;
};

constexpr std::array<const char*, 5> kTabNames{"I", "II", "III", "IV", "V"};

// Creates the text fields empty, because their content depends on the car shown, and returns
// references so that each CarDetail can fill them.
InfoPanel build_info(eng::GameObject& panel) {
  InfoPanel info;
  eng::GameObject& box =
      ui::image(panel, "info_panel", Anchors::top_left(), {330, -430}, {580, 420}, kPanelColor).game_object();
  info.name = eng::Ref<eng::Text>(
      ui::text(box, "car_name", "", Anchors::top(), {0, -50}, {540, 70}, 58, eng::TextAlignment::middle_left));
  info.car_class = eng::Ref<eng::Text>(ui::text(box, "car_class", "", Anchors::top(), {-60, -112}, {420, 44}, 34,
                                                eng::TextAlignment::middle_left, kAccent));
  info.number = eng::Ref<eng::Text>(ui::text(box, "vehicle_no", "", Anchors::top(), {180, -112}, {180, 44}, 30,
                                             eng::TextAlignment::middle_right, kMuted));
  const std::array<const char*, 4> labels{"SPEED", "ACCELERATION", "BRAKE", "HANDLING"};
  for (std::size_t k = 0; k < labels.size(); ++k) {
    // Rows are 58 apart, downwards from the top of the box: SPEED at -180, ACCELERATION at -238,
    // BRAKE at -296 and HANDLING at -354, which still fits the box height of 420.
    const float y = -180 - 58 * static_cast<float>(k);
    ui::text(box, std::string("label_") + labels[k], labels[k], Anchors::top_left(), {130, y}, {220, 40}, 28,
             eng::TextAlignment::middle_left, kMuted);
    // The track has the same place and size as its bar, so it shows wherever the bar is not
    // filled. A change to one rectangle has to be made to the other.
    ui::image(box, std::string("track_") + labels[k], Anchors::top_left(), {400, y}, {300, 22}, rgb(50, 56, 72));
    eng::Image& bar =
        ui::image(box, std::string("bar_") + labels[k], Anchors::top_left(), {400, y}, {300, 22}, kAccent);
    // Horizontal filling lets a bar show part of its width while its rectangle keeps the full 300.
    bar.fill_method = eng::FillMethod::horizontal;
    info.bars[k] = eng::Ref<eng::Image>(bar);
  }
  eng::GameObject& tabs = ui::rect(panel, "class_tabs", Anchors::top_left(), {330, -186}, {580, 60});
  for (std::size_t t = 0; t < 5; ++t) {
    // Tab centres run 58, 174, 290, 406, 522. With a width of 108 that leaves gaps of 8 between
    // tabs and 4 at either end of the 580 wide row.
    eng::Image& tab = ui::image(tabs, "tab_" + std::to_string(t), Anchors::left(),
                                {58 + 116 * static_cast<float>(t), 0}, {108, 52}, rgb(50, 58, 86));
    info.tabs[t] = eng::Ref<eng::Image>(tab);
    info.inner[t] =
        eng::Ref<eng::Text>(ui::text(tab.game_object(), "inner", kTabNames[t], Anchors::stretch(), {}, {}, 28));
    info.captions[t] = eng::Ref<eng::Text>(ui::text(tab.game_object(), "caption", "", Anchors::top(), {0, 20},
                                                    {200, 30}, 22, eng::TextAlignment::middle_center, kAccent));
    info.captions[t]->game_object().set_active(false);
  }
  return info;
}

// Points every stand's CarDetail at the same widgets, since there is one info panel for the whole
// roster. Whichever detail writes last is what the player sees, so the stands rely on only the
// displayed car being enabled. A stand that is missing or has no CarDetail is skipped.
void wire_details(eng::GameObject& stand, const InfoPanel& info) {
  for (int i = 0; i < kRosterSize; ++i) {
    eng::GameObject* s = stand.find("stand_" + std::to_string(i));
    CarDetail* d = s ? s->get<CarDetail>() : nullptr;
    if (!d) continue;
    d->current_car_class = info.car_class;
    d->current_vehicle_no = info.number;
    d->speed = info.bars[0];
    d->acceleration = info.bars[1];
    d->brake = info.bars[2];
    d->handling = info.bars[3];
    d->total_button = info.tabs;
    d->total_text = info.captions;
    d->inner_text = info.inner;
  }
}

// Builds one button of the buy area with a label on the left and a price on the right. The price
// text starts empty and is found again by the caller under the name "price", so that name must
// stay. The returned reference belongs to the scene, not to the caller.
eng::Button& price_part(eng::GameObject& buy, const std::string& name, const std::string& label,
                        const std::string& currency, eng::Vec2 at, eng::Color colour, eng::Color price_colour) {
  eng::Button& b = ui::button(buy, name, label, Anchors::center(), at, {440, 100}, colour);
  eng::Text& t = b.game_object().find_required<eng::Text>("label");
  t.font_size = 34;
  t.alignment = eng::TextAlignment::middle_left;
  // Moves the label 24 to the right so that the left-aligned text does not start on the button's
  // edge.
  eng::rect_of(t.game_object())->anchored_position = {24, 0};
  ui::text(b.game_object(), "price", "", Anchors::right(), {-130, 0}, {230, 60}, 40, eng::TextAlignment::middle_right,
           price_colour);
  // An empty currency means no sign at all, as for the video offer, whose price is a word.
  if (!currency.empty()) {
    ui::text(b.game_object(), "currency", currency, Anchors::right(), {-270, 0}, {40, 60}, 40,
             eng::TextAlignment::middle_center, price_colour);
  }
  return b;
}

// The buy button and its price parts: 0 the cash price, 1 the "or" between a
// cash and a gold price, 2 the gold price, 4 the video offer.
void build_buy_area(eng::GameObject& panel, Modification& garage, eng::Ref<CarDetail>* details,
                    eng::GameObject& stand) {
  eng::GameObject& buy = ui::rect(panel, "buy_button", Anchors::bottom_right(), {-300, 330}, {460, 320});
  eng::Button& cash = price_part(buy, "buy_cash", "BUY", "$", {0, -100}, kAccent, eng::Color::white());
  ui::bind(cash, garage, &Modification::buy_car);
  // The buttons above and below are 100 high and centred at 100 and -100, so the space from -50 to
  // 50 is free for this text.
  ui::text(buy, "or", "OR", Anchors::center(), {0, 4}, {440, 40}, 28, eng::TextAlignment::middle_center, kMuted);
  eng::Button& gold = price_part(buy, "buy_gold", "BUY", "G", {0, 100}, rgb(120, 96, 24), kGold);
  ui::bind(gold, garage, &Modification::buy_car_gold);
  // The video offer has the same position and size as the cash button, so the two must not be
  // shown together.
  eng::Button& video =
      price_part(buy, "watch_video", "WATCH VIDEO", "", {0, -100}, rgb(40, 120, 200), eng::Color::white());
  ui::bind(video, garage, &Modification::check_rewarded_to_get_car);
  // This text is fixed here, while the cash and gold prices are handed to the CarDetails below to
  // be filled per car.
  video.game_object().find_required<eng::Text>("price").set_text("FREE");
  garage.buy_button = eng::Ref<eng::GameObject>(buy);
  garage.buy_button_child_0 = eng::Ref<eng::GameObject>(cash.game_object());
  garage.buy_button_child_1 = eng::Ref<eng::GameObject>(buy.find_required("or"));
  garage.buy_button_child_2 = eng::Ref<eng::GameObject>(gold.game_object());
  // The numbers in these field names are not child positions: the video button is the fourth child
  // created but goes into the field numbered 4. Binding by reference keeps that harmless when
  // children are added.
  garage.buy_button_child_4 = eng::Ref<eng::GameObject>(video.game_object());
  auto cash_price = eng::Ref<eng::Text>(cash.game_object().find_required<eng::Text>("price"));
  auto gold_price = eng::Ref<eng::Text>(gold.game_object().find_required<eng::Text>("price"));
  // All cars share the two price texts, just as they share the info panel; empty entries stand for
  // cars without a CarDetail.
  for (int i = 0; i < kRosterSize; ++i) {
    if (CarDetail* d = details[i].get()) {
      d->current_vehicle_price_cash = cash_price;
      d->current_vehicle_price_gold = gold_price;
    }
  }
  (void)stand;
  // DRIVE lies over the cash button: the buy area is centred 330 up and its cash part 100 lower,
  // which gives the same 230. One has to be hidden while the other is in use.
  eng::Button& drive =
      ui::button(panel, "start_button", "DRIVE", Anchors::bottom_right(), {-300, 230}, {440, 120}, rgb(40, 170, 90));
  garage.start_button = eng::Ref<eng::GameObject>(drive.game_object());
}

void build_navigation(eng::GameObject& panel, Modification& garage) {
  // No operation is bound here because the menu looks the button up by its name and binds its own;
  // renaming it would break that lookup.
  eng::Button& back = ui::button(panel, "back_btn", "BACK", Anchors::bottom_left(), {150, 70}, {240, 90}, kButtonDark);
  garage.back_btn = eng::Ref<eng::GameObject>(back.game_object());
  eng::Button& prev = ui::button(panel, "pervs_car_btn", "<", Anchors::left(), {700, 60}, {110, 160}, kButtonDark);
  ui::bind(prev, garage, &Modification::pervs_car);
  eng::Button& next = ui::button(panel, "next_car_btn", ">", Anchors::right(), {-700, 60}, {110, 160}, kButtonDark);
  ui::bind(next, garage, &Modification::next_car);
  eng::GameObject& lock =
      ui::image(panel, "locked_obj", Anchors::top(), {0, -200}, {300, 70}, rgb(160, 30, 40, 0.9f)).game_object();
  ui::text(lock, "label", "LOCKED", Anchors::stretch(), {}, {}, 40);
  garage.locked_obj = eng::Ref<eng::GameObject>(lock);
}

// The refusal panel: child 0 the box, 1 the cash message, 2 the gold message, 3 OK.
void build_refusal(eng::GameObject& panel, Modification& garage) {
  eng::GameObject& dim =
      ui::image(panel, "out_of_cash_gold_panel", Anchors::stretch(), {}, {}, rgb(0, 0, 0, 0.6f)).game_object();
  ui::image(dim, "box", Anchors::center(), {0, 0}, {760, 380}, kPanelSolid);
  // Both messages occupy the same spot, so only one may be active when the panel opens. They are
  // told apart by child position, so new children belong after the OK button.
  ui::text(dim, "not_enough_cash", "NOT ENOUGH CASH", Anchors::center(), {0, 70}, {700, 80}, 52,
           eng::TextAlignment::middle_center, kCash);
  ui::text(dim, "not_enough_gold", "NOT ENOUGH GOLD", Anchors::center(), {0, 70}, {700, 80}, 52,
           eng::TextAlignment::middle_center, kGold);
  eng::Button& ok = ui::button(dim, "ok_btn", "OK", Anchors::center(), {0, -90}, {260, 100});
  ui::bind(ok, garage, &Modification::close_refusal);
  // Hidden from the start, so that it appears only on a refusal; OK closes it through the garage.
  dim.set_active(false);
  garage.out_of_cash_gold_panel = eng::Ref<eng::GameObject>(dim);
}

}  // namespace

// Builds the whole screen and wires it to one controller. The Modification has to exist before the
// parts, whose buttons bind to it, and the details must be collected before the buy area, which
// gives them their price texts. The stands must already be built, since they are looked up by name
// here.
eng::GameObject& build_garage_panel(eng::World& world, eng::GameObject& canvas, eng::GameObject& stand) {
  eng::GameObject& panel = ui::rect(canvas, "garage_panel", Anchors::stretch(), {}, {});
  panel.add<GarageScreen>();
  // Outside the panel: the controller starts with the scene, shown or not.
  eng::GameObject& controller = world.create("garage_controller");
  controller.add<eng::AudioSource>().play_on_awake = false;
  Modification& garage = controller.add<Modification>();
  eng::Ref<CarDetail> details[kRosterSize];
  for (int i = 0; i < kRosterSize; ++i) {
    eng::GameObject* s = stand.find("stand_" + std::to_string(i));
    // A missing stand leaves an empty reference in its slot instead of moving the later ones up,
    // so index i keeps meaning roster car i.
    garage.car_Instantiate_point[static_cast<std::size_t>(i)] =
        s ? eng::Ref<eng::GameObject>(*s) : eng::Ref<eng::GameObject>();
    if (s && s->get<CarDetail>()) details[i] = eng::Ref<CarDetail>(*s->get<CarDetail>());
  }
  InfoPanel info = build_info(panel);
  wire_details(stand, info);
  build_navigation(panel, garage);
  build_buy_area(panel, garage, details, stand);
  build_shops(panel, garage);
  build_refusal(panel, garage);
  garage.car_name_label = info.name;
  return panel;
}

}  // namespace game
