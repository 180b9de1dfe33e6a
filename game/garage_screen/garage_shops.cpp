// The garage's shops as screen data: the PAINT and DECALS buttons, the paint
// bar (eighteen swatches in two rows: the factory colour, eleven paints for
// cash and six two-tone paints for a video), the decal bar (no decal, decals 1
// to 5 and the three Halloween decals), the cart with its four lines, total,
// BUY and APPLY, and the pop-ups that add to it.
#include <array>

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_builder.h"
#include "game/art/art.h"
#include "game/garage/garage_catalogue.h"
#include "game/garage_screen/decal_purchase.h"
#include "game/garage_screen/garage_panel_parts.h"
#include "game/garage_screen/modification.h"
#include "game/garage_screen/paint_purchase.h"

namespace game {

using eng::ui::Anchors;
using eng::ui::rgb;
namespace ui = eng::ui;

namespace {

// The cart's box and title show only while a line is in the cart.
class GarageCartFrame : public eng::Component {
  KB_COMPONENT(GarageCartFrame)
 public:
  // Index k pairs with removers[k]. The order is paint, decal, paint charge, decal charge, as
  // build_cart fills it.
  std::array<eng::Ref<eng::GameObject>, 4> lines;
  eng::Ref<eng::Image> box;
  eng::Ref<eng::GameObject> title;

 protected:
  // Lines in the cart stack under the title, with their remove buttons; the
  // box fits them and the total and buttons below.
  void late_update() override {
    // Counts only active lines, so hidden ones leave no gap. With just the decal line and the
    // decal charge showing, they sit at -80 and -148 whatever their index.
    int shown = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      eng::GameObject* line = lines[k].get();
      if (!line || !line->active_self()) continue;
      const float y = -80 - kLineStep * static_cast<float>(shown++);
      if (auto* r = eng::rect_of(*line)) r->anchored_position.y = y;
      // The remove button is a sibling of its line, not a child, so it has to be moved to the same
      // height by itself. Whether it shows is not decided here.
      if (eng::GameObject* minus = removers[k].get(); minus) {
        if (auto* r = eng::rect_of(*minus)) r->anchored_position.y = y;
      }
    }
    if (auto* b = box.get()) {
      // Only the Image is switched off, not its object. The object carries this component and the
      // lines, so deactivating it would stop late_update and the cart could not come back.
      b->set_enabled(shown > 0);
      // One line gives a height of 318 and four give 522. The pivot set in build_cart makes the
      // box grow downwards.
      if (auto* r = eng::rect_of(b->game_object())) r->size_delta.y = 250 + kLineStep * static_cast<float>(shown);
    }
    eng::set_active(title, shown > 0);
  }
  // Matches the spacing of the starting heights in build_cart (-80, -148, -216, -284); change them
  // together.
  static constexpr float kLineStep = 68;

 public:
  std::array<eng::Ref<eng::GameObject>, 4> removers;
};

// A step of 112 leaves a gap of 20 between swatches 92 wide.
constexpr float kSwatch = 92, kSwatchStep = 112;

eng::Ref<eng::GameObject> ref(eng::GameObject& o) { return eng::Ref<eng::GameObject>(o); }
// Gives an empty reference when the child is missing or has no Text, so a misspelt child name
// shows up as an unset field and not as a failure here.
eng::Ref<eng::Text> text_ref(eng::GameObject& o, const char* child) {
  eng::GameObject* c = o.find(child);
  return c && c->get<eng::Text>() ? eng::Ref<eng::Text>(*c->get<eng::Text>()) : eng::Ref<eng::Text>();
}

// Nine swatches to a row, upper row first. Slot 8 ends the upper row at x 966, y 130; slot 10 is
// row 1, column 1, at x 182, y 0. There are only two heights, so k has to stay within 0 to 17.
eng::Vec2 slot(int k) {
  const int row = k / 9, col = k % 9;
  return {70 + kSwatchStep * static_cast<float>(col), row == 0 ? 130.0f : 0.0f};
}

// A swatch: the picture, its price under it, and child 0, the not-owned badge.
eng::Button& swatch(eng::GameObject& bar, const std::string& name, std::shared_ptr<eng::Texture> picture,
                    const std::string& badge, eng::Color badge_colour, eng::Vec2 at) {
  eng::Image& img =
      ui::image(bar, name, Anchors::bottom_left(), at + eng::Vec2{0, 60}, {kSwatch, kSwatch}, eng::Color::white());
  // Decal swatches pass no picture and keep a plain white image for now; build_decal_bar hands
  // those images to the shop through button_images.
  if (picture) img.sprite = eng::Sprite::whole(std::move(picture));
  eng::Button& b = img.game_object().add<eng::Button>();
  b.target_graphic = eng::Ref<eng::Graphic>(&img);
  // Made before the owned text so that it becomes child 0. A new child added ahead of it would
  // shift that index.
  eng::Image& tag = ui::image(img.game_object(), "badge", Anchors::bottom(), {0, -14}, {104, 30}, badge_colour);
  ui::text(tag.game_object(), "label", badge, Anchors::stretch(), {}, {}, 22);
  // Takes the same place and size as the badge, so only one of the two should show. It starts
  // visible when the badge text is empty, and the bars then replace OWNED with FACTORY, NONE or
  // FREE for those swatches.
  ui::text(img.game_object(), "owned", "OWNED", Anchors::bottom(), {0, -14}, {104, 30}, 20,
           eng::TextAlignment::middle_center, kCash)
      .game_object()
      .set_active(badge.empty());
  return b;
}

// Written once for both shops. The press runs an operation on the shared shop, not on a swatch's
// own flags. The button starts hidden, and the caller stores the returned object in the shop.
template <class Shop>
eng::GameObject& popup(eng::GameObject& bar, const std::string& name, const std::string& label, eng::Color colour,
                       Shop& shop, void (Shop::*operation)()) {
  eng::Button& b = ui::button(bar, name, label, Anchors::bottom_left(), {0, 0}, {240, 64}, colour);
  b.game_object().find_required<eng::Text>("label").font_size = 26;
  ui::bind(b, shop, operation);
  b.game_object().set_active(false);
  return b.game_object();
}

// Plain pointers used only while the screen is built; the objects belong to the panel's tree.
// Index 0 is paint, 1 decal, 2 the paint charge and 3 the decal charge, an order that bind_cart
// and build_shops also rely on.
struct Cart {
  eng::GameObject* root = nullptr;
  std::array<eng::GameObject*, 4> lines{};
  std::array<eng::GameObject*, 4> minus{};
  eng::GameObject *total_row = nullptr, *buy = nullptr, *checkout = nullptr, *cash_icon = nullptr, *ad_icon = nullptr;
  eng::Text *total = nullptr, *charge_total = nullptr;
};

// Needs cart.root set and k from 0 to 3. Both the line and its remove button start hidden, and y
// is only a starting height, since GarageCartFrame moves the line once it shows.
eng::GameObject& cart_line(Cart& cart, int k, const std::string& name, float y) {
  eng::GameObject& line = ui::image(*cart.root, name, Anchors::top(), {0, y}, {440, 62}, rgb(36, 42, 58)).game_object();
  ui::image(line, "icon", Anchors::left(), {38, 0}, {52, 52}, eng::Color::white());
  ui::text(line, "name", "", Anchors::left(), {180, 0}, {210, 50}, 26, eng::TextAlignment::middle_left);
  ui::text(line, "price", "", Anchors::right(), {-110, 0}, {120, 50}, 28, eng::TextAlignment::middle_right, kCash);
  eng::Button& minus =
      ui::button(*cart.root, name + "_minus", "X", Anchors::top_right(), {-30, y}, {44, 44}, rgb(160, 40, 50));
  line.set_active(false);
  minus.game_object().set_active(false);
  cart.lines[static_cast<std::size_t>(k)] = &line;
  cart.minus[static_cast<std::size_t>(k)] = &minus.game_object();
  return line;
}

Cart build_cart(eng::GameObject& panel) {
  Cart cart;
  eng::Image& box = ui::image(panel, "cart", Anchors::top_right(), {-300, -160}, {460, 430}, kPanelColor);
  // The pivot is on the top edge, so a change of height moves only the bottom edge. The title and
  // lines stay put, while the total and buttons, anchored to the bottom, move with it.
  eng::rect_of(box.game_object())->pivot = {0.5f, 1};
  cart.root = &box.game_object();
  eng::Text& title = ui::text(*cart.root, "title", "CART", Anchors::top(), {0, -26}, {420, 40}, 30,
                              eng::TextAlignment::middle_left, kMuted);
  cart_line(cart, 0, "cart_paint", -80);
  cart_line(cart, 1, "cart_decal", -148);
  cart_line(cart, 2, "cart_paint_charge", -216);
  cart_line(cart, 3, "cart_decal_charge", -284);
  cart.lines[2]->find_required<eng::Text>("name").set_text("APPLY PAINT");
  cart.lines[3]->find_required<eng::Text>("name").set_text("APPLY DECAL");
  cart.total_row = &ui::rect(*cart.root, "total_price_final", Anchors::bottom(), {0, 120}, {440, 50});
  ui::text(*cart.total_row, "label", "TOTAL", Anchors::left(), {80, 0}, {160, 50}, 30, eng::TextAlignment::middle_left);
  cart.total = &ui::text(*cart.total_row, "total", "", Anchors::right(), {-90, 0}, {170, 50}, 34,
                         eng::TextAlignment::middle_right, kCash);
  cart.cash_icon = &ui::text(*cart.total_row, "cash_icon", "$", Anchors::right(), {-195, 0}, {30, 50}, 34,
                             eng::TextAlignment::middle_center, kCash)
                        .game_object();
  cart.ad_icon = &ui::text(*cart.total_row, "ad_icon", "VIDEO", Anchors::right(), {-240, 0}, {100, 50}, 24,
                           eng::TextAlignment::middle_center, rgb(90, 170, 250))
                      .game_object();
  cart.ad_icon->set_active(false);
  cart.total_row->set_active(false);
  cart.buy = &ui::button(*cart.root, "buy_cart_btn", "BUY", Anchors::bottom(), {-110, 40}, {200, 70}).game_object();
  cart.buy->set_active(false);
  cart.checkout = &ui::button(*cart.root, "apply_charges_check_out_btn", "APPLY", Anchors::bottom(), {110, 40},
                              {200, 70}, rgb(40, 170, 90))
                       .game_object();
  // The charge is a second text inside the APPLY button, so the button's own label is shifted 30
  // to the left and set smaller to make room.
  cart.charge_total = &ui::text(*cart.checkout, "charge", "", Anchors::right(), {-50, 0}, {80, 50}, 28,
                                eng::TextAlignment::middle_right);
  eng::Text& label = cart.checkout->find_required<eng::Text>("label");
  eng::rect_of(label.game_object())->anchored_position = {-30, 0};
  label.font_size = 28;
  cart.checkout->set_active(false);
  // Added once the four lines exist. It keeps its own references because the Cart struct is gone
  // when build_shops returns.
  auto& frame = cart.root->add<GarageCartFrame>();
  for (std::size_t k = 0; k < 4; ++k) {
    frame.lines[k] = ref(*cart.lines[k]);
    frame.removers[k] = ref(*cart.minus[k]);
  }
  frame.box = eng::Ref<eng::Image>(box);
  frame.title = ref(title.game_object());
  return cart;
}

// Connects one cart to two shops. Each remove button goes to the shop that owns its line, but BUY
// and APPLY go to the paint shop alone, which holds a reference to the decal shop from
// build_shops.
void bind_cart(Cart& cart, PaintPurchase& paint, DecalPurchase& decal) {
  ui::bind(*cart.buy->get<eng::Button>(), paint, &PaintPurchase::buy_cart_items);
  ui::bind(*cart.checkout->get<eng::Button>(), paint, &PaintPurchase::apply_paint_on_car);
  ui::bind(*cart.minus[0]->get<eng::Button>(), paint, &PaintPurchase::minus_values);
  ui::bind(*cart.minus[1]->get<eng::Button>(), decal, &DecalPurchase::minus_values);
  ui::bind(*cart.minus[2]->get<eng::Button>(), paint, &PaintPurchase::minus_paint_charges_details);
  ui::bind(*cart.minus[3]->get<eng::Button>(), decal, &DecalPurchase::minus_paint_charges_details);
  paint.cart_point_add_paint = ref(*cart.lines[0]);
  paint.cart_point_minus_paint = ref(*cart.minus[0]);
  paint.cart_detail_items_charges = ref(*cart.lines[2]);
  paint.cart_detail_items_charges_minus = ref(*cart.minus[2]);
  paint.dispaly_text_paint = text_ref(*cart.lines[0], "name");
  paint.per_item_price = text_ref(*cart.lines[0], "price");
  paint.paint_icon = eng::Ref<eng::Image>(cart.lines[0]->find_required<eng::Image>("icon"));
  paint.paint_icon_for_charges = eng::Ref<eng::Image>(cart.lines[2]->find_required<eng::Image>("icon"));
  // per_item_cost is the price text of the charge line, while per_item_price above belongs to the
  // item line. The decal shop follows the same split.
  paint.per_item_cost = text_ref(*cart.lines[2], "price");
  decal.cart_point_add_decal = ref(*cart.lines[1]);
  decal.cart_point_minus_decal = ref(*cart.minus[1]);
  decal.cart_detail_items_charges = ref(*cart.lines[3]);
  decal.cart_detail_items_charges_minus = ref(*cart.minus[3]);
  // Despite its name, this field gets the line's name text; the price text goes to per_item_price.
  decal.display_text_price_decal = text_ref(*cart.lines[1], "name");
  decal.per_item_price = text_ref(*cart.lines[1], "price");
  decal.decal_icon = eng::Ref<eng::Image>(cart.lines[1]->find_required<eng::Image>("icon"));
  decal.paint_icon_for_charges = eng::Ref<eng::Image>(cart.lines[3]->find_required<eng::Image>("icon"));
  decal.per_item_cost = text_ref(*cart.lines[3], "price");
  // From here on both shops are given the same objects, so a change made by one shop to the total
  // or the buttons is also what the other one finds.
  for (eng::Text* shared : {cart.total}) {
    paint.total_price = decal.total_price = eng::Ref<eng::Text>(*shared);
  }
  paint.total_per_item_cost = decal.total_per_item_cost = eng::Ref<eng::Text>(*cart.charge_total);
  paint.total_price_final = decal.total_price_final = ref(*cart.total_row);
  paint.buy_cart_btn = decal.buy_cart_btn = ref(*cart.buy);
  paint.buy_cart_btn_text = decal.buy_cart_btn_text = text_ref(*cart.buy, "label");
  paint.apply_charges_check_out_btn = decal.apply_charges_check_out_btn = ref(*cart.checkout);
  paint.cash_icon = decal.cash_icon = ref(*cart.cash_icon);
  // Only the paint shop gets the video icon, as paints are the only swatches here that are sold
  // for a video.
  paint.ad_icon = ref(*cart.ad_icon);
}

// PaintPurchase plays two parts: one shared shop that owns the cart and pop-ups, and one component
// on each swatch that holds that paint's flags and takes its clicks.
eng::GameObject& build_paint_bar(eng::GameObject& panel, PaintPurchase& shop) {
  eng::GameObject& bar = ui::rect(panel, "paint_bar", Anchors::bottom_left(), {560, 290}, {1040, 300});
  for (int n = 0; n < garage::kPaints; ++n) {
    const bool video = garage::is_rewarded_paint(n);
    // Paint 0 gets an empty badge text, which makes swatch() show the owned text from the start.
    const std::string badge = n == 0 ? "" : video ? "VIDEO" : garage::price_text(garage::paint_price(n));
    eng::Button& b = swatch(bar, "paint_" + std::to_string(n), art::paint_icon(n), badge,
                            video ? rgb(40, 120, 200) : rgb(60, 66, 84), slot(n));
    PaintPurchase& flags = b.game_object().add<PaintPurchase>();
    flags.paint_no = n;
    if (n == 0) {  // the factory colour: always the driver's, put back at once
      flags.isopen = flags.isapplycost = true;
      // An empty badge text still leaves the badge's coloured box visible, so the box is hidden to
      // uncover the FACTORY text.
      b.game_object().find_required("badge").set_active(false);
      b.game_object().find_required<eng::Text>("owned").set_text("FACTORY");
    } else {
      // Paint 0 has no entry, so the list is shifted by one: paint 1 is at index 0.
      shop.my_own_button_list[static_cast<std::size_t>(n - 1)] = ref(b.game_object());
    }
    ui::bind(b, flags, &PaintPurchase::color_change, n);
  }
  shop.add_cart_purchase_btn =
      ref(popup(bar, "add_cart_purchase_btn", "ADD TO CART", kAccent, shop, &PaintPurchase::add_to_cart_purchase));
  shop.add_cart_rewarded_btn = ref(popup(bar, "add_cart_rewarded_btn", "WATCH VIDEO", rgb(40, 120, 200), shop,
                                         &PaintPurchase::add_to_cart_rewarded));
  // The 150 is only label text; nothing here sets the charge, so the two must be kept equal by
  // hand. The same goes for the 60 on the decal bar.
  shop.appl_charges_to_add_btn = ref(popup(bar, "appl_charges_to_add_btn", "APPLY FOR 150", rgb(40, 170, 90), shop,
                                           &PaintPurchase::get_apply_charges_));
  return bar;
}

eng::GameObject& build_decal_bar(eng::GameObject& panel, DecalPurchase& shop) {
  // Same place and size as the paint bar, so the two must not show together;
  // Modification::open_bar shows one at a time.
  eng::GameObject& bar = ui::rect(panel, "decal_bar", Anchors::bottom_left(), {560, 290}, {1040, 300});
  // The decal numbers jump from 5 to 9, so the position k and the decal d differ from k = 6 on.
  // Layout uses k; prices, flags and clicks use d.
  const std::array<int, 9> decals{0, 1, 2, 3, 4, 5, 9, 10, 11};
  for (std::size_t k = 0; k < decals.size(); ++k) {
    const int d = decals[k];
    const bool halloween = d >= 9;
    const std::string badge = d >= 1 && d <= 5 ? garage::price_text(garage::decal_price(d)) : "";
    // The Halloween decals are moved half a step to the right to set them apart: k = 6 lands at x
    // 742 + 56 = 798. All nine fit in the upper row.
    eng::Button& b = swatch(bar, "decal_" + std::to_string(d), nullptr, badge, rgb(60, 66, 84),
                            slot(static_cast<int>(k)) + eng::Vec2{kSwatchStep * (k >= 6 ? 0.5f : 0), 0});
    // Stored with the decal number, because the position in the list does not give it: entry 6 is
    // decal 9.
    shop.button_images.emplace_back(d, eng::Ref<eng::Image>(*b.game_object().get<eng::Image>()));
    DecalPurchase& flags = b.game_object().add<DecalPurchase>();
    flags.decal_index = d;
    if (d == 0 || halloween) {  // free to use: applied at once
      flags.isopen = flags.isapplycost = true;
      b.game_object().find_required("badge").set_active(false);
      b.game_object().find_required<eng::Text>("owned").set_text(d == 0 ? "NONE" : "FREE");
    } else {
      // Decals 1 to 5 go to indexes 0 to 4. The free decals must not reach this line, since 0
      // would give -1.
      shop.my_own_button_list[static_cast<std::size_t>(d - 1)] = ref(b.game_object());
    }
    if (halloween) {
      // Decals 9 to 11 go to indexes 0 to 2. The buttons start disabled, and this list is how the
      // shop can reach them.
      shop.hallowen_btns[static_cast<std::size_t>(d - 9)] = eng::Ref<eng::Button>(b);
      b.set_interactable(false);
    }
    ui::bind(b, flags, &DecalPurchase::decal_change, d);
  }
  shop.add_cart_purchase_btn =
      ref(popup(bar, "add_cart_purchase_btn", "ADD TO CART", kAccent, shop, &DecalPurchase::add_to_cart_purchase));
  shop.appl_charges_to_add_btn = ref(popup(bar, "appl_charges_to_add_btn", "APPLY FOR 60", rgb(40, 170, 90), shop,
                                           &DecalPurchase::get_apply_charges_));
  return bar;
}

}  // namespace

void build_shops(eng::GameObject& panel, Modification& garage) {
  eng::World& world = panel.world();
  eng::GameObject& shops = world.create("shops", &garage.game_object());
  PaintPurchase& paint = shops.add<PaintPurchase>();
  DecalPurchase& decal = shops.add<DecalPurchase>();
  // The shops are linked to each other before any button is bound, so neither can be clicked
  // without its partner.
  paint.decal = eng::Ref<DecalPurchase>(decal);
  decal.paint = eng::Ref<PaintPurchase>(paint);

  eng::Button& paint_btn =
      ui::button(panel, "paint_btn", "PAINT", Anchors::bottom_left(), {410, 70}, {240, 90}, kButtonDark);
  ui::bind(paint_btn, garage, &Modification::paint_bar_open);
  eng::Button& decal_btn =
      ui::button(panel, "decal_btn", "DECALS", Anchors::bottom_left(), {670, 70}, {240, 90}, kButtonDark);
  ui::bind(decal_btn, garage, &Modification::decal_bar_open);
  // The DECALS button has two bindings: one opens the bar, the other tells the decal shop that it
  // was opened.
  ui::bind(decal_btn, decal, &DecalPurchase::shop_opened);
  // Disabled until Modification finds that the car on the stand is owned.
  decal_btn.set_interactable(false);
  garage.customize = eng::Ref<eng::Button>(paint_btn);
  garage.decal_btn = eng::Ref<eng::Button>(decal_btn);

  eng::GameObject& paint_bar = build_paint_bar(panel, paint);
  eng::GameObject& decal_bar = build_decal_bar(panel, decal);
  // The position is the bar number used by Modification::open_bar: 0 paint, 1 rims, 2 decals, 3
  // vinyl. Rims and vinyl have no bar here, so opening either just hides the other two.
  garage.customize_bars = {ref(paint_bar), {}, ref(decal_bar), {}};
  paint_bar.set_active(false);
  decal_bar.set_active(false);

  Cart cart = build_cart(panel);
  bind_cart(cart, paint, decal);
  for (std::size_t k = 0; k < 4; ++k) garage.cart_items_list[k] = ref(*cart.lines[k]);
  // Both shops get the garage's start button as next_; without one, next_ stays unset.
  if (eng::GameObject* drive = garage.start_button.get()) paint.next_ = decal.next_ = ref(*drive);
}

}  // namespace game
